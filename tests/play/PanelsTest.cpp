// The accuracy panel and its ramp hint tell the truth at both berths of a level.
#include "PlayFixture.h"
#include "engine/ui/Text.h"

using namespace play_test;

namespace {
std::string hint() { return skipper::Scene::find(SceneNames::kRampHintText)->getComponent<skipper::Text>()->text; }
}  // namespace

TEST_F(Play, TheAccuracyPanelShowsAtTheStartBerthAndAtTheDestination) {
    start(1);
    placeOff(1, 20, false);
    EXPECT_TRUE(skipper::Scene::find(SceneNames::kAccuracyPanel)) << "in the start berth's zone";
    ASSERT_TRUE(creepIn(1, false));
    for (int car = 0; car < 3; ++car) ASSERT_TRUE(driveAboard(30));
    placeOff(2, 160);
    EXPECT_FALSE(skipper::Scene::find(SceneNames::kAccuracyPanel)) << "beyond the 150 m it shows from";
    placeOff(2, 20);
    world.step(3);
    EXPECT_TRUE(skipper::Scene::find(SceneNames::kAccuracyPanel)) << "in the destination berth's zone";
    EXPECT_EQ(hint(), "Stop alongside to dock");
    ASSERT_TRUE(creepIn(2));
    EXPECT_TRUE(wc->win);
}

// The hint names the end that faces the quay from the first moment in the zone, whatever the
// last berth's detector decided (that answer is class-wide and outlives the scene).
TEST_F(Play, TheRampHintNamesTheEndFacingTheQuayFromAFreshStart) {
    struct Case {
        bool bowIn;
        bool staleFlag;
        const char* says;
    };
    const Case cases[] = {{true, false, "Lower the BOW ramp"},
                          {false, true, "Lower the STERN ramp"},
                          {true, true, "Lower the BOW ramp"},
                          {false, false, "Lower the STERN ramp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        WinColl::FrontFeryy = c.staleFlag;
        start(1);
        placeOff(1, 20, c.bowIn);
        world.step(3);
        ASSERT_TRUE(skipper::Scene::find(SceneNames::kAccuracyPanel));
        EXPECT_EQ(hint(), c.says);
    }
}
