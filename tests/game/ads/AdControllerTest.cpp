// The ad controller and manager: the interstitial interval on real time, rewarded videos handed
// back to their requester, the singletons across scene loads and their failure paths.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "AdFixture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using namespace skipper;
using namespace Packages::Advertisements;
using AdsTest::AdFixture;
using AdsTest::kDt;
using AdsTest::kInterval;

namespace {

// Real seconds from now until each of the next `count` interstitial attempts that found one ready.
std::vector<float> attemptTimes(AdFixture& f, int count, float limit, float dt) {
    std::vector<float> at;
    float t = 0;
    // Counting starts from the lines already logged, so attempts made before the call are left
    // out.
    int seen = f.world.countLogged(kInterval);
    // The limit ends the wait when fewer attempts come than were asked for; callers must check the
    // size before they read the times.
    while (int(at.size()) < count && t < limit) {
        f.world.step(1, dt);
        t += dt;
        // A time is noted after the frame that logged the attempt, so it is exact to one frame,
        // and several lines in one frame would count once.
        if (f.world.countLogged(kInterval) > seen) {
            seen = f.world.countLogged(kInterval);
            at.push_back(t);
        }
    }
    return at;
}

TEST(AdController, TheIntervalStartsAtNinetySecondsAndCountsRealTimeWhileTheLevelIsFrozen) {
    struct Case {
        int cooldownTime;
        float first, second;  // real seconds from the first frame
    };
    // The count begins at 90. With an interval of 120 it needs 30 more seconds and then a full
    // 120, giving 150; with 60 it is due on the first frame, at 0.05, and again 60 later.
    for (Case c : {Case{120, 30, 150}, Case{60, 0.05f, 60.05f}}) {
        SCOPED_TRACE(c.cooldownTime);
        AdFixture f("finish");
        f.makeAds(c.cooldownTime);
        // Game time stands still from here on, so an interval counted in game time would never
        // come due.
        Time::setTimeScale(0);  // a paused level
        const float dt = 0.05f;
        const std::vector<float> at = attemptTimes(f, 2, 200, dt);
        ASSERT_EQ(at.size(), 2u);
        // The tolerance is one and a half frames, 0.075 s, which covers the frame in which the
        // attempt is noticed.
        EXPECT_NEAR(at[0], c.first, 1.5f * dt);
        EXPECT_NEAR(at[1], c.second, 1.5f * dt);
        EXPECT_FALSE(AdController::isAvalible);
    }
}

// The house advert covers the screen for 5 s, and the game's clocks stand still meanwhile; the
// interval is real time all the same, so the next one comes 120 s after the last was shown.
TEST(AdController, TheIntervalCountsTheTimeAnAdvertCoveredTheScreen) {
    AdFixture f("house");
    f.makeAds(120);
    const float dt = 0.05f;
    const std::vector<float> at = attemptTimes(f, 2, 200, dt);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 30, 1.5f * dt);
    // If the 5 s under the advert were not counted, the second attempt would come at about 155 and
    // miss the tolerance.
    EXPECT_NEAR(at[1], 150, 1.5f * dt) << "not an advert's length late";
}

// Follows an interval that comes due too early: the flag stays up and the count stands still until
// ShowAd is called with an advert ready, which clears both.
TEST(AdController, AnIntervalDueWhileNoneIsReadyStaysDueUntilAShowAdFindsOneReady) {
    AdFixture f("house");
    auto controller = f.makeAds(60);
    f.world.step(1, kDt);
    EXPECT_TRUE(AdController::isAvalible) << "due at once: 90 is past 60";
    EXPECT_FALSE(AdsSdk::isReady(AdController::VideoAd())) << "the house advert is still loading";
    // Kept to show that the count is frozen while an advert is due, instead of running on past the
    // interval.
    const float due = controller->cooldown;

    f.world.stepSeconds(5, kDt);
    ASSERT_TRUE(AdsSdk::isReady(AdController::VideoAd()));
    EXPECT_EQ(f.world.countLogged(kInterval), 0) << "the counting makes no second attempt";
    EXPECT_EQ(controller->cooldown, due) << "nor does it count on";

    // The attempt, the reset to 0 and the lowered flag are checked before the next frame, so they
    // must happen inside this call; the game is held one frame later.
    AdController::ShowAd();
    EXPECT_EQ(f.world.countLogged(kInterval), 1);
    EXPECT_EQ(controller->cooldown, 0);
    EXPECT_FALSE(AdController::isAvalible);
    f.world.step(1, kDt);
    EXPECT_TRUE(Engine::gameSuspended()) << "the interstitial is on the screen";
}

TEST(AdController, ARewardedResultReachesItsRequesterOnceAndSkippedOrFailedAreLogged) {
    struct Case {
        const char* provider;
        ShowResult result;
        // Empty means that nothing may be logged: an empty optional equals neither level, so both
        // counts below are then expected to be 0.
        std::optional<LogLevel> level;
        const char* line;
    };
    for (Case c :
         {Case{"finish", ShowResult::Finished, std::nullopt, ""},
          Case{"skip", ShowResult::Skipped, LogLevel::Warning, "The player skipped the video - DO NOT REWARD!"},
          Case{"fail", ShowResult::Failed, LogLevel::Error, "Video failed to show"}}) {
        SCOPED_TRACE(c.provider);
        AdFixture f(c.provider);
        // An interval this long keeps the timed interstitial from coming due and mixing with the
        // rewarded video.
        f.makeAds(100000);
        f.world.step(1, kDt);
        std::vector<ShowResult> heard;
        AdController::ShowRewardedAd([&](ShowResult r) { heard.push_back(r); });
        // The result must not arrive inside the request; it comes in one of the frames that
        // follow.
        EXPECT_TRUE(heard.empty());
        f.world.step(5, kDt);
        // Comparing the whole list checks the result and also that it was delivered once, over
        // five frames.
        EXPECT_EQ(heard, std::vector<ShowResult>{c.result});
        EXPECT_EQ(f.world.countLevel(LogLevel::Warning), c.level == LogLevel::Warning ? 1 : 0);
        EXPECT_EQ(f.world.countLevel(LogLevel::Error), c.level == LogLevel::Error ? 1 : 0);
        if (c.level) {
            EXPECT_TRUE(f.world.logged(c.line));
        }
    }
}

// A request that finds no video is dropped: five seconds later the requester has heard nothing,
// and no error is logged either.
TEST(AdController, ARequestWhileNothingIsReadyNeverHearsAnything) {
    AdFixture f("none");
    f.makeAds(100000);
    f.world.step(1, kDt);
    bool heard = false;
    AdController::ShowRewardedAd([&](ShowResult) { heard = true; });
    f.world.stepSeconds(5, kDt);
    EXPECT_FALSE(heard);
    EXPECT_EQ(f.world.countLevel(LogLevel::Error), 0);
}

TEST(AdController, ASecondRequestReplacesTheFirstRequester) {
    AdFixture f("finish");
    f.makeAds(100000);
    f.world.step(1, kDt);
    std::vector<ShowResult> first, second;
    AdController::ShowRewardedAd([&](ShowResult r) { first.push_back(r); });
    // Made before any frame passes, so the first request is still waiting when it is replaced; the
    // one result goes to the second requester.
    AdController::ShowRewardedAd([&](ShowResult r) { second.push_back(r); });
    f.world.step(5, kDt);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<ShowResult>{ShowResult::Finished});
}

TEST(AdController, ARequesterThatFailsLeavesNoStaleRequesterForTheNextVideo) {
    AdFixture f("finish");
    f.makeAds(100000);
    f.world.step(1, kDt);
    int calls = 0;
    // The requester counts itself before it throws, so a second delivery would show in the count
    // even though it fails each time.
    AdController::ShowRewardedAd([&](ShowResult) {
        ++calls;
        throw std::runtime_error("grant failed");
    });
    f.world.step(2, kDt);
    // The exception ends up in the log and does not leave the frame step, so the test can go on.
    EXPECT_TRUE(f.world.logged("grant failed"));
    // A show made by someone else (the test panel's interstitial button) must not reach it again.
    AdController::Instance()->ShowInternal();
    // Shows the rewarded placement directly, without naming a requester, so one left over from the
    // failed delivery would be called here.
    AdsSdk::show(AdsSdk::getPlacementContent(AdController::RewardedVideoAd()));
    f.world.step(2, kDt);
    EXPECT_EQ(calls, 1);
}

TEST(AdController, CheckTimerCapsTheCountAtSeventyFive) {
    AdFixture f("none");
    auto controller = f.makeAds(100000);
    // A count above 75 is cut to 75, while 75 itself and anything lower stay as they are.
    for (auto [before, after] : std::vector<std::pair<float, float>>{{80, 75}, {75, 75}, {60, 60}}) {
        controller->cooldown = before;
        controller->CheckTimer();
        EXPECT_EQ(controller->cooldown, after) << before;
    }
}

TEST(AdController, TheSingletonsSurviveSceneLoadsAndASecondCopyDestroysItself) {
    AdFixture f("finish");
    auto controller = f.makeAds(100000);
    auto manager = Scene::findObjectOfType<AdManager>();
    f.world.step(2, kDt);
    EXPECT_EQ(AdManager::Instance(), manager);

    // The second scene builds its own controller and manager with an interval of 5. Since the
    // count starts at 90, that copy would be due at once if it ever ran.
    SceneManager::loadNow("AdsAgain", [&] { f.makeAds(5); });
    f.world.step(2, kDt);
    // The handles must still be alive before the controller is read below; a dead one ends the
    // test here.
    ASSERT_TRUE(controller);
    ASSERT_TRUE(manager);
    EXPECT_EQ(Scene::findObjectsOfType<AdController>().size(), 1u);
    EXPECT_EQ(Scene::findObjectsOfType<AdManager>().size(), 1u);
    EXPECT_EQ(AdController::Instance(), controller);
    // More than 90 shows that the first controller kept its count across the load and was not
    // started afresh.
    EXPECT_GT(controller->cooldown, 90) << "the first one goes on counting";
    EXPECT_EQ(f.world.countLogged(kInterval), 0) << "the copy's short interval never ran";
    EXPECT_EQ(f.world.countLevel(LogLevel::Error), 0);
}

// Reaches the same failure in two ways: a manager whose adInfo is unset, and no manager at all,
// where asking for the instance creates one that has no adInfo either.
TEST(AdController, WithoutAGameIdTheServiceIsNotInitialisedAndTheCountStaysAtZero) {
    for (bool managerPresent : {true, false}) {
        SCOPED_TRACE(managerPresent);
        AdFixture f("finish");
        Engine::beginBatch();
        auto object = SceneObject::create("Ads");
        if (managerPresent) object->addComponent<AdManager>();  // adInfo left unset
        auto controller = object->addComponent<AdController>();
        // With 60, a count that had been set to 90 would be due at once, so the absence of an
        // attempt also shows that the set-up stopped early.
        controller->cooldownTime = 60;
        Engine::endBatch();
        f.world.step(3, kDt);
        EXPECT_FALSE(AdsSdk::isInitialized());
        EXPECT_TRUE(f.world.logged("adInfo")) << "the engine names the unset reference";
        // The object was already marked to outlive scene loads when initialisation stopped, so
        // that step comes before the failing one.
        EXPECT_TRUE(object->survivesSceneLoads());
        EXPECT_LT(controller->cooldown, 1) << "initialisation stopped before the count was set to 90";
        // The test's own object is called Ads, so an object named AdManager can be found only in
        // the case where one had to be made.
        EXPECT_EQ(bool(Scene::find("AdManager")), !managerPresent) << "Instance made an empty manager";
        EXPECT_EQ(f.world.countLogged(kInterval), 0);
    }
}

}  // namespace
