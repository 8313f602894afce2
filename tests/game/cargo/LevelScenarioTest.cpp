// One level of each family played in the level scene through the player's inputs: the ferry starts
// just outside its start berth, the ramp is lowered with its button, the ferry creeps in on the
// arrow keys and docks, each car is driven to its marker with the on-screen accelerator, and the
// ferry, set off its destination berth, docks there and wins.
#include <algorithm>

#include "HarbourFixture.h"

using namespace cargo_test;
using skipper::PreferenceStore;

namespace {
struct Family {
    int level;
    bool bowIn;
    std::vector<int> cars;
    int start, destination;
    int vessel = 0;
};
}  // namespace

class LevelScenario : public Harbour, public ::testing::WithParamInterface<Family> {
protected:
    int indexOf(const Cars* car) const {
        for (size_t i = 0; i < wc->Cars.size(); ++i)
            if (wc->Cars[i] && wc->Cars[i]->findComponent<Cars>() == car) return int(i);
        return -1;
    }
};

TEST_P(LevelScenario, DockLoadCrossAndWinThroughInputs) {
    const Family f = GetParam();
    start(f.level, 0, f.vessel);
    placeOff(f.start, 30, f.bowIn);
    tap(f.bowIn ? SceneNames::kRampFrontButton : SceneNames::kRampBackButton);
    world.stepSeconds(5);
    ASSERT_TRUE(creepIn(f.start, f.bowIn)) << "did not dock; gap " << gapTo(f.start);
    EXPECT_LT(gapTo(f.start), 3.0f) << "docked only once alongside";
    EXPECT_EQ(WinColl::FrontFeryy, f.bowIn) << "the end that arrived first decides the markers";
    EXPECT_FALSE(skipper::Scene::find(SceneNames::kRampControls)) << "ramp buttons gone while the cars load";

    std::vector<int> order;
    for (size_t i = 0; i < f.cars.size(); ++i) {
        order.push_back(indexOf(wc->NowCar.get()));
        const int car = order.back();
        ASSERT_GE(car, 0);
        EXPECT_EQ(wc->chaseCamera->target.get(), &wc->Cars[car]->transform());
        ASSERT_TRUE(driveAboard()) << "car " << car << " never reached its marker";
        EXPECT_EQ(wc->Cars[car]->parent().get(), &wc->owner()) << "stowed on the ferry";
        EXPECT_EQ(wc->NowCar->crush, 0) << "a clean drive counts no crash";
    }
    EXPECT_EQ(order, f.cars);
    EXPECT_TRUE(LevelStage::exactly(wc->LVL, f.level, 1));
    EXPECT_TRUE(skipper::Scene::find(SceneNames::kRampControls));
    EXPECT_EQ(wc->chaseCamera->target.get(), &wc->transform());
    EXPECT_EQ(wc->crush, 0);

    placeOff(f.destination, 30, true);
    ASSERT_TRUE(creepIn(f.destination)) << "did not dock at the destination; gap " << gapTo(f.destination);
    EXPECT_TRUE(wc->win);
    EXPECT_LT(gapTo(f.destination), 3.0f) << "the start berth's marks do not count here";
    EXPECT_TRUE(skipper::Scene::find("PopupWin"));
    EXPECT_EQ(PreferenceStore::getInt(ProgressKeys::kMoney), 350);
    const int stars = PreferenceStore::getInt(ProgressKeys::levelStars(f.level));
    EXPECT_GE(stars, 1);
    EXPECT_LE(stars, 3);
}

INSTANTIATE_TEST_SUITE_P(Families, LevelScenario,
                         ::testing::Values(Family{1, true, {0, 1, 2}, 1, 2}, Family{2, true, {4}, 2, 3},
                                           Family{8, false, {8, 9}, 3, 4}, Family{4, true, {12, 13, 14}, 4, 5},
                                           Family{10, false, {16, 17, 18}, 5, 4}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// The shop's larger vessels dock and load at the same berths.
INSTANTIATE_TEST_SUITE_P(Vessels, LevelScenario,
                         ::testing::Values(Family{6, false, {0, 1, 2}, 1, 2, 1},
                                           Family{9, true, {12, 13, 14}, 4, 5, 2}),
                         [](const auto& info) { return "Vessel" + std::to_string(info.param.vessel); });
