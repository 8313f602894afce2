// The camera sway: its bounds, zero radii, a paused game, independent seeds, set not added.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/cameras/CameraShake.h"
#include "game/cameras/Noise.h"
#include "support/World.h"

using namespace skipper;

namespace {

// Tests the noise source alone, then the camera sway as offsets from this fixed start. The
// position is an uneven one, so that a sway around the origin, or one that disturbs z, shows at
// once. The seeds are random, so the tests check bounds and differences between positions and
// expect no exact path.
const glm::vec3 kCentre{5, 20, -40};

// The object is placed before the component is added, so the sway takes kCentre as its start. The
// radii are set before the first frame runs.
Handle<SceneObject> swayingCamera(const char* name, float bigRadius, float smallRadius) {
    auto camera = SceneObject::create(name);
    camera->transform().setPosition(kCentre);
    auto shake = camera->addComponent<CameraShake>();
    shake->bigRadius = bigRadius;
    shake->smallRadius = smallRadius;
    return camera;
}

}  // namespace

TEST(Noise, StartsAtARandomPointAndWandersDiagonallyAtItsSpeed) {
    test::World world;
    // Sets the frame time that Update reads: speed 2 times 0.05 s moves the seed by 0.1 on both
    // axes.
    world.step(1, 0.05f);
    ::Noise a(2), b(2);
    EXPECT_NE(a.seed, b.seed);
    for (auto* n : {&a, &b}) {
        EXPECT_TRUE(n->seed.x >= 0 && n->seed.x <= 1 && n->seed.y >= 0 && n->seed.y <= 1);
        const glm::vec2 before = n->seed;
        const float v = n->Update();
        EXPECT_NEAR(n->seed.x - before.x, 0.1f, 1e-6f);
        EXPECT_NEAR(n->seed.y - before.y, 0.1f, 1e-6f);
        EXPECT_TRUE(v >= -1 && v <= 1);
    }
}

TEST(CameraShake, SwaysWithinBothRadiiAroundItsStartInXAndYOnly) {
    struct Case {
        float big, small;
    };
    // Both radii together, then each alone. The limit on each axis is their sum: 3.5, 2 and 10.
    for (Case c : {Case{3, 0.5f}, Case{0, 2}, Case{10, 0}}) {
        test::World world;
        auto camera = swayingCamera("Cam", c.big, c.small);
        float widest = 0;
        for (int i = 0; i < 1200; ++i) {
            world.step();
            const glm::vec3 off = camera->transform().position() - kCentre;
            ASSERT_LE(std::abs(off.x), c.big + c.small + 1e-4f);
            ASSERT_LE(std::abs(off.y), c.big + c.small + 1e-4f);
            // Compared exactly, since z is not swayed and must stay at -40.
            ASSERT_EQ(off.z, 0);
            widest = std::max({widest, std::abs(off.x), std::abs(off.y)});
        }
        // A camera standing still would pass the bounds above, so the widest offset must also
        // exceed a tenth of the limit, 0.35 in the first case.
        EXPECT_GT(widest, 0.1f * (c.big + c.small)) << c.big << " " << c.small;  // it does sway
    }
}

TEST(CameraShake, ZeroRadiiHoldTheStart) {
    test::World world;
    auto camera = swayingCamera("Cam", 0, 0);
    world.step(120);
    EXPECT_EQ(camera->transform().position(), kCentre);
}

TEST(CameraShake, PausedGameHoldsTheLastOffset) {
    test::World world;
    auto camera = swayingCamera("Cam", 3, 0.5f);
    world.step(90);
    const glm::vec3 held = camera->transform().position();
    // Without a real offset to hold, a camera that had not moved yet would pass.
    ASSERT_NE(held, kCentre);
    Time::setTimeScale(0);
    world.step(60);
    EXPECT_EQ(camera->transform().position(), held);
}

TEST(CameraShake, TwoCamerasWithTheSameSettingsSwayDifferently) {
    test::World world;
    // Everything but the random seed is equal, so any distance between the two comes from the
    // seeds.
    auto a = swayingCamera("A", 3, 0.5f), b = swayingCamera("B", 3, 0.5f);
    float apart = 0;
    for (int i = 0; i < 120; ++i) {
        world.step();
        apart = std::max(apart, glm::length(a->transform().position() - b->transform().position()));
    }
    EXPECT_GT(apart, 0.5f);
}

TEST(CameraShake, WhateverElseMovesTheObjectIsOverriddenEachFrame) {
    test::World world;
    auto camera = swayingCamera("Cam", 1, 0.5f);
    world.step(10);
    // Far outside the limit of 1 + 0.5 and off in z too. If the sway were added to the current
    // position, the shift would remain after the next step; being set from the start, it is gone
    // in one frame.
    camera->transform().translate({300, -200, 50});
    world.step();
    const glm::vec3 off = camera->transform().position() - kCentre;
    EXPECT_LE(std::abs(off.x), 1.5f);
    EXPECT_LE(std::abs(off.y), 1.5f);
    EXPECT_EQ(off.z, 0);
}
