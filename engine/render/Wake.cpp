/*
 * Measures how fast a hull moves over the water and keeps it registered with the Renderer while
 * enabled. onLateFrame eases two speeds out of one displacement, the total and the part along the
 * heading, which strength and astern then read. onEnable forgets the last position, so the first
 * frame after it only records where the hull is.
 */
#include "engine/render/Wake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"

namespace skipper {

Wake::~Wake() { Renderer::instance().remove(this); }
void Wake::onEnable() {
    hasLast_ = false;
    Renderer::instance().add(this);
}
void Wake::onDisable() { Renderer::instance().remove(this); }

float Wake::foamFor(float speed, float minSpeed, float fullSpeed) {
    // Written as a negation so that a NaN speed gives no foam.
    if (!(speed > minSpeed)) return 0.0f;
    if (!(fullSpeed > minSpeed)) return 1.0f;
    const float t = std::min((speed - minSpeed) / (fullSpeed - minSpeed), 1.0f);
    // With limits 3 and 18, a speed of 6.75 gives t = 0.25 and foam of about 0.16.
    return t * t * (3.0f - 2.0f * t);
}

void Wake::onLateFrame() {
    const glm::vec3 now = transform().position();
    const float dt = Time::deltaTime();
    if (hasLast_ && dt > 0.0f) {
        // Over the water only: a hull's heave does not make foam.
        const glm::vec2 moved(now.x - last_.x, now.z - last_.z);
        const float measured = glm::length(moved) / dt;
        const glm::vec3 ahead = transform().forward();
        const float along = (moved.x * ahead.x + moved.y * ahead.z) / dt;
        // Eased, so one uneven frame does not flicker the foam.
        const float ease = std::min(1.0f, dt * 4.0f);
        if (std::isfinite(measured) && std::isfinite(along)) {
            speed_ += (measured - speed_) * ease;
            along_ += (along - along_) * ease;
        }
    }
    // With dt at 0 the old position stays, so that movement counts in the next timed frame.
    if (dt > 0.0f || !hasLast_) last_ = now;
    hasLast_ = true;
}

}  // namespace skipper

SKIPPER_TYPE(skipper::Wake, "Wake") {
    using skipper::Wake;
    type.base<skipper::Behaviour>();
    type.field("length", &Wake::length);
    type.field("beam", &Wake::beam);
    type.field("minSpeed", &Wake::minSpeed);
    type.field("fullSpeed", &Wake::fullSpeed);
    type.field("restFoam", &Wake::restFoam);
}
