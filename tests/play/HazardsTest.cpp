// The bay's solids count as crashes: the ferry is driven on the arrow keys into each kind of hazard
// and into the berth's own quay too fast, and every time the count rises and the hull's thud is
// heard; laying the ferry gently alongside stays free (the level scenarios dock with no crash).
#include "PlayFixture.h"

using namespace play_test;

namespace {
struct Ram {
    const char* what;  // the object the ferry's crash names
    glm::vec3 from;    // in berth 1's axes
    float heading;     // of the bow, in berth 1's axes
};
}  // namespace

class RamHazard : public Play, public ::testing::WithParamInterface<Ram> {};

TEST_P(RamHazard, CountsACrashAndThuds) {
    const Ram r = GetParam();
    start(1);
    placeAt(1, r.from, r.heading);
    ASSERT_TRUE(holdUntilCrash(SceneNames::kKeyAhead)) << "the ferry ran on through " << r.what;
    EXPECT_EQ(wc->crush, 1);
    EXPECT_TRUE(world.logged(r.what)) << "the crash names what was hit";
    EXPECT_EQ(playsOf("thud1"), 1) << "the first crash is heard";
    EXPECT_EQ(wc->CrushText->text, "Ferry Crash: 1/5");
}

INSTANTIATE_TEST_SUITE_P(Bay, RamHazard,
                         ::testing::Values(Ram{"QuayWall", {70, 0, -28}, 270},  // the quay's end
                                           Ram{"QuayWall", {20, 0, 40}, 180},   // its face beside the berth
                                           Ram{"Breakwater", {100, 0, 20}, 270}, Ram{"MooredBoat", {100, 0, -12}, 270},
                                           Ram{"Buoy", {30, 0, 85}, 180},
                                           Ram{"Port", {0, 0, 60}, 180}),  // the berth's face, far too fast
                         [](const auto& info) { return std::to_string(info.index) + info.param.what; });

// Out in the bay: the rock off the crossing from berth 1 to berth 2.
TEST_F(Play, ARockOnTheCrossingCountsACrash) {
    start(1);
    wc->transform().setPosition({-140, 0, -31});
    wc->transform().setEulerAngles({0, 270, 0});
    world.step();
    ASSERT_TRUE(holdUntilCrash(SceneNames::kKeyAhead));
    EXPECT_TRUE(world.logged("RockWest"));
    EXPECT_EQ(playsOf("thud1"), 1);
}

// The lose popup says why the level was lost.
TEST_F(Play, TheLosePopupSaysWhy) {
    start(1);
    wc->crush = 4;  // four knocks already
    placeAt(1, {100, 0, 20}, 270);
    ASSERT_TRUE(holdUntilCrash(SceneNames::kKeyAhead));
    ASSERT_TRUE(skipper::Scene::find("PopupLose"));
    EXPECT_EQ(skipper::Scene::find("LoseReason")->getComponent<skipper::Text>()->text, "Five ferry crashes");
    EXPECT_EQ(playsOf("thud2"), 1) << "the fifth crash plays both thuds";
}
