/*
 * Moves a camera to a set distance behind and height above its target, and turns it to face the
 * target. Each late frame passes the frame time to follow, which closes part of the gap in
 * heading, height and position; snap passes -1, which closes them all at once. Heading and last
 * target are kept between calls, while height and position are read back from the transform.
 */
#include "engine/vehicle/ChaseCamera.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace skipper {

namespace {
// The share of the remaining gap closed in dt at this rate, the same whatever the frame rate.
float closing(float rate, float dt) { return rate > 0 ? 1.0f - std::exp(-rate * dt) : 1.0f; }
float headingOf(glm::vec3 forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }
}  // namespace

void ChaseCamera::onLateFrame() { follow(Time::deltaTime()); }

void ChaseCamera::snap() { follow(-1); }

void ChaseCamera::follow(float dt) {
    if (!target) return;  // nothing to follow yet
    Transform& self = transform();
    glm::vec3 aim = target->position();
    bool now = dt < 0;
    if (followed_ != target.get()) {
        // The first target is approached gradually from where the camera stands; a later change of
        // target jumps.
        now = now || followed_ != nullptr;
        followed_ = target.get();
    }

    // Heading and height follow with their own lag, as a camera crew would.
    float wanted = headingOf(target->forward());
    if (!placed_) {
        glm::vec3 look = self.forward();
        // A camera looking straight up or down has no heading of its own.
        heading_ = (look.x == 0 && look.z == 0) ? wanted : headingOf(look);
        placed_ = true;
    }
    heading_ = now ? wanted : heading_ + Transform::deltaAngle(heading_, wanted) * closing(rotationDamping, dt);
    float heading = heading_;
    float wantedHeight = aim.y + height;
    float y = now ? wantedHeight : self.position().y + (wantedHeight - self.position().y) * closing(heightDamping, dt);

    float rad = glm::radians(heading);
    glm::vec3 behind = aim - glm::vec3(std::sin(rad), 0, std::cos(rad)) * distance;
    behind.y = y;
    glm::vec3 p = now ? behind : self.position() + (behind - self.position()) * closing(positionDamping, dt);
    // Height has already been eased by heightDamping; without this, positionDamping would slow it
    // a second time.
    p.y = y;
    self.setPosition(p);
    self.lookAt(aim);
}

}  // namespace skipper

SKIPPER_TYPE(skipper::ChaseCamera, "ChaseCamera") {
    using skipper::ChaseCamera;
    type.base<skipper::Behaviour>();
    type.field("target", &ChaseCamera::target);
    type.field("distance", &ChaseCamera::distance);
    type.field("height", &ChaseCamera::height);
    type.field("heightDamping", &ChaseCamera::heightDamping);
    type.field("rotationDamping", &ChaseCamera::rotationDamping);
    type.field("positionDamping", &ChaseCamera::positionDamping);
    type.op("snap", &ChaseCamera::snap);
}
