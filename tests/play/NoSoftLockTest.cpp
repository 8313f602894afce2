// A level cannot strand the player: the cars wait while a ramp is still moving and are never pinned
// under it, whenever the player starts driving after the docking; a car that cannot move goes back
// to its start place; the ferry's own controls make way while a car is driven and come back after.
#include "PlayFixture.h"
#include "engine/ui/Text.h"
#include "game/cargo/LoadingRamp.h"

using namespace play_test;

class DriveAfterDocking : public Play, public ::testing::WithParamInterface<float> {};

// The stern ramp is left up: it lowers itself at the docking while the first car waits on the quay.
TEST_P(DriveAfterDocking, EveryCarBoardsWhateverTheDelay) {
    const float delay = GetParam();
    start(1);
    placeOff(1, 30, false);
    ASSERT_TRUE(creepIn(1, false));
    EXPECT_FALSE(skipper::Scene::find("Telegraph")) << "the telegraph makes way for the car's controls";
    const auto wait = [] { return skipper::Scene::find("RampWaitText")->getComponent<skipper::Text>()->text; };
    EXPECT_EQ(wait(), LoadingRamp::kWait) << "the car waits, and the player is told why";
    world.stepSeconds(delay);
    for (int car = 0; car < 3; ++car) {
        Cars* driving = wc->NowCar.get();
        ASSERT_TRUE(driving);
        ASSERT_TRUE(driveAboard(30)) << "car " << car << " stranded; at y " << driving->transform().position().y;
    }
    EXPECT_EQ(wait(), "");
    EXPECT_TRUE(LevelStage::exactly(wc->LVL, 1, 1));
    EXPECT_TRUE(skipper::Scene::find("Telegraph")) << "the telegraph is back for the crossing";
}

INSTANTIATE_TEST_SUITE_P(Seconds, DriveAfterDocking, ::testing::Values(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f),
                         [](const auto& info) { return std::to_string(int(info.param)) + "s"; });

// A car tipped over (or wedged) that the player cannot move is put back where it waited.
TEST_F(Play, ACarThatCannotMoveGoesBackToItsStartPlace) {
    start(1);
    tap(SceneNames::kRampBackButton);
    world.stepSeconds(5);
    placeOff(1, 30, false);
    ASSERT_TRUE(creepIn(1, false));
    world.stepSeconds(1);
    Cars* driving = wc->NowCar.get();
    driving->transform().setEulerAngles({0, 0, 180});  // on its roof
    world.input().keyDown(skipper::Key::W);
    world.stepSeconds(Cars::kStuckSeconds - 1);
    EXPECT_LT(driving->transform().up().y, 0.5f) << "not put back while the player may still rock it free";
    world.stepSeconds(1.2f);
    world.input().keyUp(skipper::Key::W);
    world.stepSeconds(0.5f);
    EXPECT_GT(driving->transform().up().y, 0.9f) << "upright again";
    EXPECT_LT(glm::length(driving->transform().position() - driving->StartPosition->position()), 3.0f);
    ASSERT_TRUE(driveAboard(30)) << "and it still boards";
}
