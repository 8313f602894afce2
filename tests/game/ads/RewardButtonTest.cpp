// The reward button: only a video watched to the end fires onSuccess, once per video.
#include <gtest/gtest.h>

#include "AdFixture.h"
#include "game/ads/RewardButton.h"

using namespace skipper;
using namespace Packages::Advertisements;
using AdsTest::AdFixture;
using AdsTest::kDt;

namespace {

// Drives reward buttons through the ad controller with providers that finish, skip, fail or offer
// nothing, and counts what reaches onSuccess. Each test makes the adverts first, then the buttons,
// and steps one frame so that both are initialised before a video is asked for. Results arrive on
// later frames, hence the steps after each request.
TEST(RewardButton, OnlyAFinishedVideoFiresOnSuccessOncePerVideo) {
    struct Case {
        const char* provider;
        int successesAfterTwoVideos;
    };
    for (Case c : {Case{"finish", 2}, Case{"skip", 0}, Case{"fail", 0}, Case{"none", 0}}) {
        SCOPED_TRACE(c.provider);
        AdFixture f(c.provider);
        f.makeAds(100000);
        auto button = SceneObject::create("FreeCoins")->addComponent<RewardButton>();
        int successes = 0;
        button->onSuccess.addListener([&] { ++successes; });
        f.world.step(1, kDt);
        for (int video = 0; video < 2; ++video) {
            button->ShowRewardedVideo();
            // The finishing provider has 0 successes here on the first pass and 1 on the second,
            // so a result delivered inside the call would fail.
            EXPECT_EQ(successes, c.successesAfterTwoVideos ? video : 0) << "nothing before the video ends";
            f.world.step(3, kDt);
        }
        EXPECT_EQ(successes, c.successesAfterTwoVideos);
    }
}

TEST(RewardButton, EachButtonHearsOnlyItsOwnRequest) {
    AdFixture f("finish");
    f.makeAds(100000);
    auto continueButton = SceneObject::create("FreeContinue")->addComponent<RewardButton>();
    auto coinsButton = SceneObject::create("FreeCoins")->addComponent<RewardButton>();
    int continues = 0, coins = 0;
    continueButton->onSuccess.addListener([&] { ++continues; });
    coinsButton->onSuccess.addListener([&] { ++coins; });
    f.world.step(1, kDt);
    // The button made second asks, so a result sent to the first button or to both would show in
    // continues.
    coinsButton->ShowRewardedVideo();
    f.world.step(3, kDt);
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(continues, 0);
}

TEST(RewardButton, AButtonGoneBeforeItsVideoEndsHearsNothingAndNothingFails) {
    AdFixture f("finish");
    f.makeAds(100000);
    auto object = SceneObject::create("FreeCoins");
    auto button = object->addComponent<RewardButton>();
    f.world.step(1, kDt);
    button->ShowRewardedVideo();
    // Destroyed between the request and its result, so the result arrives with no button left to
    // take it.
    SceneObject::destroy(object);
    f.world.step(3, kDt);
    EXPECT_EQ(f.world.countLevel(LogLevel::Error), 0);
}

}  // namespace
