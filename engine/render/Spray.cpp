/*
 * Simulates short-lived water drops on the CPU. A burst appends drops with random direction,
 * speed, life and size; each frame then ages and moves them and discards the expired. Drops stay
 * in order of creation, which lets a full list give up its oldest first.
 */
#include "engine/render/Spray.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"

namespace skipper {

Spray::~Spray() { Renderer::instance().remove(this); }
void Spray::onEnable() { Renderer::instance().add(this); }
// Drops in the air are discarded, so enabling again does not resume an old splash.
void Spray::onDisable() {
    drops_.clear();
    Renderer::instance().remove(this);
}

namespace {
// 0..1; a small generator of the burst's own.
float next(uint32_t& s) {
    // A xorshift step: a state of zero would stay zero for good, so the seed must not be zero. The
    // top 24 bits fit a float exactly, giving 0 up to but not including 1.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return float(s >> 8) * (1.0f / 16777216.0f);
}
}  // namespace

void Spray::burst(const glm::vec3& at, const glm::vec3& away, float strength) {
    // A strength that is not finite counts as 0, and the burst is then skipped.
    strength = std::clamp(std::isfinite(strength) ? strength : 0.0f, 0.0f, 1.0f);
    if (!std::isfinite(at.x + at.y + at.z) || strength <= 0.0f) return;
    glm::vec3 out(away.x, 0.0f, away.z);
    const float outLength = glm::length(out);
    out = std::isfinite(outLength) && outLength > 1e-4f ? out / outLength : glm::vec3(0.0f);
    // Even a weak burst throws about half the drops: count 36 at strength 0.5 gives 36 * 0.75 =
    // 27.
    const int n = std::clamp(int(std::ceil(float(count) * (0.5f + 0.5f * strength))), 0, kMaxDrops);
    for (int i = 0; i < n; ++i) {
        if (int(drops_.size()) >= kMaxDrops) drops_.erase(drops_.begin());
        const float turn = next(seed_) * 6.2831853f;
        const glm::vec3 round(std::cos(turn), 0.0f, std::sin(turn));
        // A fan leaning away from what was struck, most of it upward.
        const glm::vec3 side =
            glm::normalize(out * 1.2f + round * (out == glm::vec3(0.0f) ? 1.0f : 0.8f) + glm::vec3(0.0f, 1e-3f, 0.0f));
        // The higher the upward share, the smaller the sideways one: at 0.55 the drop gets 0.45 *
        // 1.4 = 0.63 sideways, near 1 almost none.
        const float up = 0.55f + 0.45f * next(seed_);
        Drop d;
        d.position = at + round * (next(seed_) * size);
        d.velocity =
            (side * (1.0f - up) * 1.4f + glm::vec3(0.0f, up, 0.0f)) * speed * strength * (0.45f + 0.55f * next(seed_));
        d.life = lifetime * (0.55f + 0.45f * next(seed_));
        d.size = size * (0.6f + 0.6f * next(seed_));
        drops_.push_back(d);
    }
}

void Spray::onFrame() {
    const float dt = Time::deltaTime();
    // Written this way round so that NaN is turned away along with zero.
    if (!(dt > 0.0f)) return;
    for (Drop& d : drops_) {
        d.age += dt;
        d.velocity.y -= 9.81f * dt;
        // The cap stops a long frame from reversing the velocity: at 1 s the factor is 0, not
        // -0.5.
        d.velocity *= 1.0f - std::min(1.0f, 1.5f * dt);  // air takes the spray's speed quickly
        d.position += d.velocity * dt;
    }
    std::erase_if(drops_, [](const Drop& d) { return d.age >= d.life; });
}

}  // namespace skipper

SKIPPER_TYPE(skipper::Spray, "Spray") {
    using skipper::Spray;
    type.base<skipper::Behaviour>();
    type.field("count", &Spray::count);
    type.field("speed", &Spray::speed);
    type.field("lifetime", &Spray::lifetime);
    type.field("size", &Spray::size);
    type.field("color", &Spray::color);
}
