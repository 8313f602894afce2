// The shop's swipe area, driven by real drags on it: direction, the horizontal test and the
// one-second real-time cooldown.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/shop/ShopManager.h"
#include "game/vocabulary/ProgressKeys.h"
#include "support/MenuWorld.h"

using skipper::PreferenceStore;
namespace K = ProgressKeys;

namespace {

class Swipe : public skipper::test::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        world.stepSeconds(2);  // the start-up raise has ended
        ASSERT_FALSE(ShopManager::Instance()->ferryUpRoutine);
        // Preview moves that end at once, so only the cooldown can refuse a step.
        auto shop = ShopManager::Instance();
        shop->hightForDown = 100;
        shop->hightForUp = -100;
        world.step();
        click("BtnShop");
        ASSERT_TRUE(skipper::Scene::find("SwipeArea"));
        from(2);
    }
    void from(int vessel) {
        PreferenceStore::setInt(K::kSelectedVessel, vessel);
        ShopManager::Instance()->SelectedHelicopter = vessel;
    }
    int vessel() const { return PreferenceStore::getInt(K::kSelectedVessel); }

    // A finger put down on the swipe area, moved by each step a frame at a time, lifted.
    void swipe(const std::vector<glm::vec2>& moves) {
        glm::vec2 p = centreOf("SwipeArea");
        world.input().touchDown(3, p);
        world.step();
        for (glm::vec2 d : moves) {
            p += d;
            world.input().touchMove(3, p);
            world.step();
        }
        world.input().touchUp(3, p);
        world.step();
    }
};

TEST_F(Swipe, OneSwipeStepsOnceItsDirectionPicksTheVesselAndMostlyVerticalMovesDoNothing) {
    const struct {
        std::vector<glm::vec2> moves;
        int from, to;
    } cases[] = {
        {{{12, 3}, {15, 2}, {9, -1}}, 2, 1},     // rightward: the previous vessel, once
        {{{-12, 3}, {-15, 2}, {-9, -1}}, 0, 1},  // leftward: the next
        {{{2, 14}, {4, 4}, {-3, 3}, {0, -20}}, 2, 2},
        {{{11, -11}, {12, 0}}, 2, 1},  // a diagonal first move is not horizontal; the next one is
    };
    for (auto& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from));
        world.stepSeconds(1.1f);  // no cooldown left from the case before
        from(c.from);
        swipe(c.moves);
        EXPECT_EQ(vessel(), c.to);
    }
}

TEST_F(Swipe, ASecondSwipeWithinASecondOfRealTimeDoesNothingEvenWhilePaused) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        world.stepSeconds(1.1f);
        from(2);
        skipper::Time::setTimeScale(scale);
        swipe({{20, 0}});
        EXPECT_EQ(vessel(), 1);
        world.stepSeconds(0.4f);
        swipe({{20, 0}});
        EXPECT_EQ(vessel(), 1);
        world.stepSeconds(0.6f);
        swipe({{20, 0}});
        EXPECT_EQ(vessel(), 0);
        skipper::Time::setTimeScale(1);
    }
}

}  // namespace
