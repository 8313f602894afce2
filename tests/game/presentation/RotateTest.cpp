// The slow rocking at moorings.
#include <gtest/gtest.h>

#include <algorithm>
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

// However the frames come and whatever the time scale: the buoy rocks about its own x axis only,
// out to its widest half way through a period of game time (2π s) and back to rest at its end. The
// turn is per frame, so at half the frame rate the swing is half as wide; a slower game time stretches
// the period without narrowing it.
TEST(rotate, RocksAboutItsOwnXOutAndBackOverAPeriodOfGameTime) {
    struct Case {
        float dt, scale;
        float widest;  // degrees
    };
    for (Case c : {Case{1 / 60.0f, 1, 1.0f}, Case{1 / 30.0f, 1, 0.5f}, Case{1 / 60.0f, 0.5f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << ", time scale " << c.scale);
        test::World world;
        auto buoy = SceneObject::create("Buoy");
        buoy->transform().setEulerAngles({0, 70, 0});  // its own x is not the world's
        buoy->addComponent<rotate>();
        Time::setTimeScale(c.scale);
        const glm::quat rest = buoy->transform().localRotation();
        const float period = float(2 * M_PI) / c.scale;  // real seconds
        float widest = 0, widestAt = 0, offAxis = 0;
        for (float t = 0; t < period - c.dt / 2; t += c.dt) {
            world.step(1, c.dt);
            const glm::quat turn = glm::inverse(rest) * buoy->transform().localRotation();
            offAxis = std::max({offAxis, std::abs(turn.y), std::abs(turn.z)});
            const float pitch = std::abs(pitchTurn(rest, buoy->transform().localRotation()));
            if (pitch > widest) {
                widest = pitch;
                widestAt = t + c.dt;
            }
        }
        EXPECT_NEAR(widest, c.widest, 0.03f * c.widest);
        EXPECT_NEAR(widestAt, period / 2, 2 * c.dt);
        EXPECT_LT(std::abs(pitchTurn(rest, buoy->transform().localRotation())), 0.02f * c.widest) << "back at rest";
        EXPECT_LT(offAxis, 1e-5f) << "no turn about any other axis";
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
