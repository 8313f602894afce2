// Adverts as a player meets them in the real executable: the free continue of a lost level, the
// shop's free coins and the test panel's rewarded video with the house adverts, watched to the end or closed early, and
// the scripted providers.
#include <gtest/gtest.h>

#include <string>

#include "support/RunSkipper.h"

using skipper::test::runSkipper;
using skipper::test::ScratchDir;

namespace {

// "Show Rewarded Video" of the panel, and the advert's close button, on a 1280 x 720 screen
// (pixels from the bottom-left).
constexpr const char* kRewardedButton = "mouse move 92 640\nmouse down\nframes 1\nmouse up\n";
// The button stays down for one frame, so the press and the release fall in different frames.
constexpr const char* kCloseButton = "mouse move 1186 672\nmouse down\nframes 1\nmouse up\n";
// The panel's reward makes a notification; the script asks for it last.
constexpr const char* kRewarded = "expect active Notification true\n";
// This is what the executable prints when kRewarded fails because no notification was ever made.
// Finding it tells a withheld reward from any other failed step.
constexpr const char* kNoReward = "expected \"Notification\" to be true, but there is no object of that name";

// Both outcomes run the same script, which ends by asking for the notification. With a reward that
// step passes and the exit status is 0. Without one it must fail, so status 1 together with
// kNoReward is the result wanted here, and an earlier failing step would not print that text. The
// logged line then shows which path through the advert was taken.
void expectOutcome(const skipper::test::SkipperRun& run, bool rewarded, const char* logged) {
    if (rewarded) {
        EXPECT_EQ(run.status, 0) << run.output;
    } else {
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(kNoReward), std::string::npos) << run.output;
    }
    EXPECT_NE(run.output.find(logged), std::string::npos) << run.output;
}

TEST(AdvertsPlay, AHouseRewardedVideoWatchedToTheEndRewardsAndOneClosedEarlyDoesNot) {
    struct Case {
        const char* watch;
        bool rewarded;
        const char* logged;
    };
    // After 16 seconds the advert has run out before the close button is pressed; after 3 it is
    // still playing, so the same press counts as a skip.
    for (Case c : {Case{"seconds 16", true, "house advert finished"},
                   Case{"seconds 3", false, "The player skipped the video - DO NOT REWARD!"}}) {
        SCOPED_TRACE(c.watch);
        // A new directory for each case gives it its own progress file, so nothing stored by the
        // first case reaches the second.
        ScratchDir dir;
        // The log is checked for the advert before the wait begins, so a panel press that opened
        // nothing fails there and is not mistaken for a skipped video.
        const std::string script = dir.write("panel.txt", std::string("seconds 4\n") + kRewardedButton + "frames 2\n" +
                                                              "expect log house advert on \"rewardedVideo\"\n" +
                                                              c.watch + "\n" + kCloseButton + "frames 3\n" + kRewarded);
        expectOutcome(runSkipper("--headless --verbose --scene AdsTest --seed 4 --prefs " + dir.prefs() + " --script " + script),
                      c.rewarded, c.logged);
    }
}

// The popup's state decides here: a finished video closes PopupLose and lets the level go on, a
// skipped one leaves it open. Each case expects its own state, so both runs must exit with 0.
TEST(AdvertsPlay, ALostLevelContinuesAfterAVideoWatchedToTheEndAndStaysLostWhenItIsSkipped) {
    struct Case {
        const char* watch;
        const char* popupAfter;
        const char* logged;
    };
    for (Case c : {Case{"seconds 16", "false", "house advert finished"},
                   Case{"seconds 3", "true", "The player skipped the video - DO NOT REWARD!"}}) {
        SCOPED_TRACE(c.watch);
        ScratchDir dir;
        // The loading scene leaves the advertising singletons behind for every later scene.
        const std::string script = dir.write(
            "lose.txt", std::string("seconds 12\nload Game\nframes 5\n") +
                            "press L\nframes 2\nexpect active PopupLose true\n" + "click BtnContinue\nframes 3\n" +
                            "expect log house advert on \"rewardedVideo\"\n" + c.watch + "\n" + kCloseButton +
                            "frames 3\n" + "expect active PopupLose " + c.popupAfter + "\n");
        // No scene is named, so the run begins at the loading screen and the script itself loads
        // Game after 12 seconds.
        auto run = runSkipper("--headless --verbose --level 1 --seed 3 --prefs " + dir.prefs() + " --script " + script);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.logged), std::string::npos) << run.output;
    }
}

// The store is read before the video and after it. It must still hold 2000 while the advert plays,
// then 2000 + 250 = 2250 if it was watched, or 2000 if it was closed early.
TEST(AdvertsPlay, TheShopsFreeCoinsPayTwoHundredFiftyOnlyAfterAVideoWatchedToTheEnd) {
    struct Case {
        const char* watch;
        int money;
    };
    for (Case c : {Case{"seconds 16", 2250}, Case{"seconds 3", 2000}}) {
        SCOPED_TRACE(c.watch);
        ScratchDir dir;
        const std::string script = dir.write(
            "coins.txt", std::string("seconds 6\nexpect active CanvasMenu true\nexpect pref money 2000\n") +
                             "click BtnShop\nexpect active PopupShop true\nclick BtnFreeCoins\nframes 3\n" +
                             "expect log house advert on \"rewardedVideo\"\nexpect pref money 2000\n" + c.watch + "\n" +
                             kCloseButton + "frames 3\nexpect pref money " + std::to_string(c.money) + "\n");
        auto run = runSkipper("--headless --verbose --seed 5 --prefs " + dir.prefs() + " --script " + script);
        EXPECT_EQ(run.status, 0) << run.output;
    }
}

// The scripted providers need no watching time and no close button: three frames after the press
// the outcome is settled. Only "finish" rewards; the other three must leave no notification.
TEST(AdvertsPlay, ScriptedProvidersPlayEveryPathThroughTheExecutable) {
    struct Case {
        const char* ads;
        bool rewarded;
        const char* logged;
    };
    // Each case is told apart by its own log line, since "skip", "fail" and "none" all end with
    // the same missing notification.
    for (Case c : {Case{"finish", true, "finish provider initialised"}, Case{"skip", false, "DO NOT REWARD"},
                   Case{"fail", false, "Video failed to show"}, Case{"none", false, "none provider initialised"}}) {
        SCOPED_TRACE(c.ads);
        ScratchDir dir;
        const std::string script =
            dir.write("panel.txt", std::string("frames 2\n") + kRewardedButton + "frames 3\n" + kRewarded);
        expectOutcome(runSkipper("--headless --verbose --scene AdsTest --ads " + std::string(c.ads) + " --prefs " + dir.prefs() +
                                 " --script " + script),
                      c.rewarded, c.logged);
    }
    // An unknown provider name is refused with status 2, apart from the 1 of a failed expectation,
    // and the message must name the option.
    auto bad = runSkipper("--headless --frames 1 --ads network");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("--ads"), std::string::npos) << bad.output;
}

}  // namespace
