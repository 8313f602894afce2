// The slow rocking at moorings: a turn per frame of sin(t) / 120 degrees times the time scale.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/presentation/rotate.h"
#include "support/World.h"

using namespace skipper;

namespace {
// The signed turn from a to b about the object's own x axis, degrees.
float pitchTurn(glm::quat a, glm::quat b) {
    const glm::quat d = glm::inverse(a) * b;
    return glm::degrees(2 * std::atan2(d.x, d.w));
}
}  // namespace

TEST(rotate, TurnsAboutItsOwnXBySinOfTimeOver120TimesTheTimeScale) {
    struct Case {
        float dt, scale;
        int frames;
    };
    for (Case c : {Case{1 / 60.0f, 1, 60}, Case{1 / 30.0f, 1, 100}, Case{1 / 60.0f, 0.5f, 200}}) {
        test::World world;
        auto buoy = SceneObject::create("Buoy");
        buoy->transform().setEulerAngles({0, 70, 0});  // its own x is not the world's
        buoy->addComponent<rotate>();
        Time::setTimeScale(c.scale);
        world.step(c.frames, c.dt);
        const glm::quat before = buoy->transform().localRotation();
        world.step(1, c.dt);
        const float expected = float(std::sin(Time::time())) / 120 * c.scale;
        EXPECT_NEAR(pitchTurn(before, buoy->transform().localRotation()), expected, 1e-4f) << c.dt << " " << c.scale;
        EXPECT_NEAR(buoy->transform().eulerAngles().y, 70, 1e-3f);
    }
}

TEST(rotate, SwingsAboutADegreeAndBackAndStandsStillWhilePaused) {
    test::World world;
    auto buoy = SceneObject::create("Buoy");
    buoy->addComponent<rotate>();
    const glm::quat rest = buoy->transform().localRotation();
    float widest = 0;
    for (int i = 0; i < int(2 * M_PI * 60); ++i) {
        world.step();
        widest = std::max(widest, std::abs(pitchTurn(rest, buoy->transform().localRotation())));
    }
    EXPECT_NEAR(widest, 1.0f, 0.05f);  // 60 frames a second: sum of sin(t) / 120 over half a period
    EXPECT_NEAR(pitchTurn(rest, buoy->transform().localRotation()), 0, 0.02f);
    Time::setTimeScale(0);
    const glm::quat held = buoy->transform().localRotation();
    world.step(30);
    EXPECT_EQ(buoy->transform().localRotation(), held);
}
