// The helmsman's arithmetic: which way the wheel goes, and which telegraph order moves a lagging
// engine toward the speed wanted.
#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/Helm.h"

using autopilot::Helm;

TEST(Helm, WheelTurnsTowardTheHeadingAndCatchesTheSwing) {
    EXPECT_FLOAT_EQ(Helm::wheelFor(60, 0), 90) << "far off: full wheel to starboard";
    EXPECT_FLOAT_EQ(Helm::wheelFor(-60, 0), -90);
    EXPECT_GT(Helm::wheelFor(1, 0), 0);
    EXPECT_LT(Helm::wheelFor(1, 0), 90) << "a small error, a small wheel";
    EXPECT_LT(Helm::wheelFor(0, 2), 0) << "on heading but still turning: meet the swing";
    EXPECT_LT(Helm::wheelFor(5, 3.6f), Helm::wheelFor(5, 0)) << "already turning: less wheel";
    EXPECT_FLOAT_EQ(Helm::wheelFor(0, 0), 0);
}

TEST(Helm, OrdersLeadTheLaggingEngine) {
    const int fullAhead = 6, fullAstern = 0;
    EXPECT_EQ(Helm::orderFor(18, 0, 0), fullAhead) << "away from rest";
    EXPECT_EQ(Helm::orderFor(0, 18, 0.5f), fullAstern) << "stop from cruise: astern while the engine still pushes";
    EXPECT_LT(Helm::orderFor(-5, 0, 0), Helm::kStop) << "backing";
    // Holding a speed with the engine at the level that holds it: an order near that level.
    const float holdLevel = 0.223f * 10 / 7.4f;
    EXPECT_NEAR(Helm::kOrders[size_t(Helm::orderFor(10, 10, holdLevel))], holdLevel, 0.1f);
    // The engine already past what is needed: the order comes off before the speed is reached.
    EXPECT_LT(Helm::orderFor(10, 8, 0.6f), fullAhead);
}

TEST(Helm, EngineClosesATenthOfTheGapEachSecond) {
    float level = 0;
    for (int f = 0; f < 600; ++f) level = Helm::engineAfter(level, 0.6f, 1.0f / 60);
    EXPECT_NEAR(level, 0.6f * (1 - std::exp(-1.0f)), 0.01f) << "ten seconds is one time constant";
    EXPECT_FLOAT_EQ(Helm::engineAfter(0.3f, 0.3f, 0.5f), 0.3f);
    EXPECT_FLOAT_EQ(Helm::engineAfter(0, 0.6f, 100), 0.6f) << "never past the order";
}
