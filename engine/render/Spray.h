#pragma once
// White water thrown up where a hull strikes something: `burst` starts a short shower of drops at
// a point; they fly up and out, fall back under gravity and fade within `lifetime`. The game calls
// it (the ferry's crash); the renderer draws the drops on the high graphics setting only, as small
// discs facing each of the screen's cameras. Its own random numbers, so the game's sequence stays as it was.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace skipper {

class Spray : public Behaviour {
public:
    int count = 36;         // drops in a burst
    float speed = 7.0f;     // metres a second, the fastest drop's
    float lifetime = 1.1f;  // seconds, the longest-lived drop's
    float size = 1.0f;      // a drop's width, metres, as it leaves
    Color color{0.93f, 0.96f, 0.98f, 0.85f};

    struct Drop {
        glm::vec3 position{0.0f}, velocity{0.0f};
        float age = 0.0f, life = 1.0f, size = 1.0f;
    };
    static constexpr int kMaxDrops = 96;

    // At `at` (world), thrown mostly upward and along `away` (its horizontal part; none: all
    // round). `strength` 0..1 scales the count and speed. A new burst adds to one still in the air.
    void burst(const glm::vec3& at, const glm::vec3& away = glm::vec3(0.0f), float strength = 1.0f);
    const std::vector<Drop>& drops() const { return drops_; }
    bool showing() const { return !drops_.empty(); }

    // Moves the drops by the scaled frame time, so a paused game holds them in the air.
    void onFrame() override;
    ~Spray() override;
    void onEnable() override;
    void onDisable() override;

private:
    std::vector<Drop> drops_;
    uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace skipper
