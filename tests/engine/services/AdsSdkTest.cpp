// The advert service through the engine's frame: the house adverts' seeded loading, the card that
// covers the screen while the game is suspended, the close button, and the scripted providers.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/HouseAds.h"
#include "engine/services/ScriptedAds.h"
#include "engine/ui/Gui.h"
#include "support/Tap.h"
#include "support/World.h"

using namespace skipper;
using skipper::test::World;

namespace ServicesTest {

// Counts the hooks the game runs, to see whether it was suspended.
struct Ticker : Behaviour {
    int frames = 0, guis = 0;
    std::vector<Touch> touches;  // as the game saw them in its last frame
    void onFrame() override {
        // Copies the list on a running frame, so while the game is suspended it keeps the touches
        // from before the advert.
        ++frames;
        touches = Input::touches();
    }
    void onGui() override { ++guis; }
};

}  // namespace ServicesTest

SKIPPER_TYPE(ServicesTest::Ticker, "ServicesTest::Ticker") { type.base<Behaviour>(); }

namespace {

using ServicesTest::Ticker;

constexpr float kDt = 1.0f / 60.0f;

// Gives each test a world and a seeded house provider that still has to be initialised. The
// provider is static state of AdsSdk, so it is set before each test and dropped after it, while
// the world member is still alive.
class AdsSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::add<Ticker>();
        // "inter" runs 5 seconds and closes by itself; "reward" runs 15 seconds and waits for its
        // close button. The waiting times in the tests are built on these two numbers.
        HouseAds::setCatalogue({{"inter", false, 5}, {"reward", true, 15}}, {{{"circle"}, "Our own ferry line"}});
        AdsSdk::setProvider(std::make_unique<HouseAds>(7));
    }
    void TearDown() override { AdsSdk::setProvider(nullptr); }

    // Steps until the placement is ready; the seconds it took.
    float untilReady(const std::string& placement) {
        float t = 0;
        // Gives up after 10 seconds, so a placement that does not load fails a check instead of
        // hanging the run. One that is already ready returns 0 without a step: the result is the
        // wait from now, not from initialisation.
        while (!AdsSdk::isReady(placement) && t < 10) {
            world.step(1, kDt);
            t += kDt;
        }
        return t;
    }
    void show(const std::string& placement) {
        // The first callback records the result, the second counts the start. Both capture the
        // fixture, so it must outlive their delivery, which comes in a later world step.
        AdsSdk::show(AdsSdk::getPlacementContent(placement),
                     {[this](ShowResult r) { results.push_back(r); }, [this] { ++starts; }});
    }
    // A click as a player makes it: down on one frame, up on the next.
    void clickGui(const Rect& r) { test::clickGui(world, r, kDt); }
    bool drew(const std::string& text) const {
        // Matches part of a text, so "in 1" would also be found in "in 15". That stays unambiguous
        // for the countdown from 5.
        for (const GuiDrawCommand& c : Gui::commands())
            if (c.text.find(text) != std::string::npos) return true;
        return false;
    }

    World world;
    std::vector<ShowResult> results;
    int starts = 0;
};

TEST_F(AdsSdkTest, HousePlacementsBecomeReadyAfterAShortLoadThatTheSeedRepeats) {
    EXPECT_FALSE(AdsSdk::isReady("inter")) << "nothing is ready before initialisation";
    world.step(30, kDt);
    EXPECT_FALSE(AdsSdk::isReady("inter"));

    AdsSdk::initialize("game-id", false);
    EXPECT_FALSE(AdsSdk::isReady("inter")) << "an advert takes a moment to load";
    const float inter = untilReady("inter");
    // The second wait starts where the first ended, so the sum is the time of "reward" since
    // initialisation. If it was ready first, the wait is 0 and the sum equals inter.
    const float reward = inter + untilReady("reward");
    for (float t : {inter, reward}) {
        EXPECT_GE(t, HouseAds::kMinLoadSeconds - 2 * kDt);
        EXPECT_LE(t, HouseAds::kMaxLoadSeconds + 2 * kDt);
    }
    EXPECT_FALSE(AdsSdk::isReady("unknown"));
    EXPECT_FALSE(AdsSdk::getPlacementContent("unknown").showAd);
    EXPECT_TRUE(AdsSdk::getPlacementContent("inter").showAd);

    // The same seed loads in the same time.
    AdsSdk::setProvider(std::make_unique<HouseAds>(7));
    AdsSdk::initialize("game-id", false);
    // The tolerance is far below one frame of about 0.0167 seconds, so both loads must take the
    // same number of steps.
    EXPECT_NEAR(untilReady("inter"), inter, 1e-3);
}

TEST_F(AdsSdkTest, AnInterstitialCoversTheScreenWhileTheGameIsSuspendedAndClosesAfterItsCountdown) {
    auto game = SceneObject::create("Game");
    auto ticker = game->addComponent<Ticker>();
    game->addComponent<AudioListener>();
    AdsSdk::initialize("game-id", false);
    untilReady("inter");
    world.step(1, kDt);
    // Taken before show, so the equal counts below also cover the frame on which the card opens:
    // the game's hooks are already skipped there.
    const int framesBefore = ticker->frames, guisBefore = ticker->guis;
    const double timeBefore = Time::time(), unscaledBefore = Time::unscaledTime();

    show("inter");
    EXPECT_TRUE(results.empty()) << "results come on a later frame, never inside show";
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(AdsSdk::isReady("inter")) << "the shown advert is used up; the next one loads";
    world.step(1, kDt);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(Engine::gameSuspended());
    EXPECT_TRUE(AudioDevice::current().isMuted()) << "the game is silent behind the advert";
    EXPECT_TRUE(drew("Our own ferry line"));
    EXPECT_TRUE(drew("Back to the game in 5"));

    // A touch while the card is up reaches nothing of the game.
    world.input().touchDown(1, {400, 300});
    world.step(1, kDt);
    world.input().touchUp(1, {400, 300});
    // With the two single steps, about 4.53 of the 5 seconds have gone. The 0.47 left still read
    // as 1, so the countdown rounds up.
    world.stepSeconds(4.5f, kDt);
    EXPECT_TRUE(drew("Back to the game in 1"));
    EXPECT_EQ(ticker->frames, framesBefore);
    EXPECT_EQ(ticker->guis, guisBefore);
    EXPECT_EQ(Time::time(), timeBefore);
    EXPECT_EQ(Time::unscaledTime(), unscaledBefore);
    EXPECT_TRUE(results.empty());

    // Brings the total to about 5.13 seconds, past the end; the extra step gives the game a frame
    // to run after the card has closed.
    world.stepSeconds(0.6f, kDt);
    world.step(1, kDt);
    EXPECT_FALSE(Engine::gameSuspended());
    ASSERT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_GT(ticker->frames, framesBefore) << "the game resumes";
    EXPECT_FALSE(AudioDevice::current().isMuted());
    EXPECT_GT(Time::time(), timeBefore);
    EXPECT_FALSE(drew("Our own ferry line"));
}

TEST_F(AdsSdkTest, FingersTheGameHadWhenAnAdvertCameEndForItAsCanceledWhenItResumes) {
    auto ticker = SceneObject::create("Game")->addComponent<Ticker>();
    AdsSdk::initialize("game-id", false);
    untilReady("inter");
    // Finger 1 holds the wheel and is lifted behind the advert; finger 2 holds on through it;
    // finger 3 comes down on the advert and stays.
    world.input().touchDown(1, {100, 100});
    world.input().touchDown(2, {200, 100});
    world.step(1, kDt);
    ASSERT_EQ(ticker->touches.size(), 2u);
    show("inter");
    world.step(1, kDt);
    world.input().touchUp(1, {110, 100});
    world.input().touchDown(3, {300, 300});
    // The card closes near 5 seconds, which leaves about a dozen frames after the resume. The
    // canceled touches show on the first of them, so the list is empty by now; the next test stops
    // on that first frame.
    world.stepSeconds(5.2f, kDt);
    ASSERT_FALSE(Engine::gameSuspended());
    auto phaseOf = [&](int finger) -> std::optional<TouchPhase> {
        for (const Touch& t : ticker->touches)
            if (t.fingerId == finger) return t.phase;
        return std::nullopt;
    };
    EXPECT_EQ(ticker->touches.size(), 0u) << "the fingers canceled on resuming are gone the frame after";
    world.input().touchMove(2, {260, 100});
    world.input().touchDown(4, {400, 100});
    world.step(1, kDt);
    EXPECT_EQ(phaseOf(2), std::nullopt) << "a finger held through the advert stays hidden";
    EXPECT_EQ(phaseOf(3), std::nullopt);
    EXPECT_EQ(phaseOf(4), TouchPhase::Began) << "a new touch reaches the game";
}

TEST_F(AdsSdkTest, TheResumeFrameCancelsEveryFingerTheGameKnew) {
    auto ticker = SceneObject::create("Game")->addComponent<Ticker>();
    AdsSdk::setProvider(AdsSdk::providerNamed("finish", 1));
    AdsSdk::initialize("game-id", false);
    // A scripted advert never covers the screen: nothing is canceled.
    world.input().touchDown(1, {100, 100});
    world.step(1, kDt);
    show("video");
    world.step(3, kDt);
    ASSERT_EQ(ticker->touches.size(), 1u);
    EXPECT_EQ(ticker->touches[0].phase, TouchPhase::Stationary);

    AdsSdk::setProvider(std::make_unique<HouseAds>(7));
    AdsSdk::initialize("game-id", false);
    untilReady("inter");
    world.input().touchDown(2, {200, 100});
    world.step(1, kDt);
    show("inter");
    world.step(2, kDt);
    // Finger 1 lifts behind the card while finger 2 stays down, so the check below covers a known
    // finger in either state.
    world.input().touchUp(1, {100, 100});
    // Step to the frame the game resumes on and look at what it saw there.
    while (!Engine::gameSuspended()) world.step(1, kDt);
    while (Engine::gameSuspended()) world.step(1, kDt);
    // The ticker kept two touches from before the advert, so the count alone would pass on stale
    // data. The Canceled phase shows that it ran on the resume frame itself.
    ASSERT_EQ(ticker->touches.size(), 2u);
    for (const Touch& t : ticker->touches) EXPECT_EQ(t.phase, TouchPhase::Canceled) << t.fingerId;
}

TEST_F(AdsSdkTest, ARewardedAdvertClosedBeforeItsEndIsSkippedAndAfterItFinished) {
    struct Case {
        float watch;
        ShowResult expected;
    };
    // One time on either side of the 15 seconds: closing after 2 gives Skipped, after 16 Finished.
    for (Case c : {Case{2, ShowResult::Skipped}, Case{16, ShowResult::Finished}}) {
        SCOPED_TRACE(c.watch);
        results.clear();
        AdsSdk::setProvider(std::make_unique<HouseAds>(7));
        AdsSdk::initialize("game-id", false);
        untilReady("reward");
        show("reward");
        world.stepSeconds(c.watch, kDt);
        EXPECT_TRUE(Engine::gameSuspended()) << "a rewarded advert waits for its close button";
        EXPECT_TRUE(drew(c.watch < 15 ? "Reward in " : "Reward earned"));
        clickGui(HouseAds::closeButtonRect(Screen::width(), Screen::height()));
        world.step(1, kDt);
        EXPECT_FALSE(Engine::gameSuspended());
        EXPECT_EQ(results, std::vector<ShowResult>{c.expected});
    }
}

TEST_F(AdsSdkTest, ASecondShowWhileOneCoversTheScreenFailsAndTheFirstGoesOn) {
    AdsSdk::initialize("game-id", false);
    // Both must be ready first; otherwise the second show could fail for want of an advert and not
    // because the screen is taken.
    untilReady("reward");
    untilReady("inter");
    show("inter");
    show("reward");
    world.step(2, kDt);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_TRUE(Engine::gameSuspended());
    // The refused show must not restart or cut the countdown: 5.1 seconds and the two frames
    // before it pass the 5 seconds of "inter".
    world.stepSeconds(5.1f, kDt);
    world.step(1, kDt);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Finished}));
}

TEST_F(AdsSdkTest, ScriptedProvidersAreNeverReadyOrEndEveryShowWithTheirResultOnTheNextFrame) {
    struct Case {
        const char* name;
        std::optional<ShowResult> result;
    };
    for (Case c : {Case{"none", std::nullopt}, Case{"finish", ShowResult::Finished}, Case{"skip", ShowResult::Skipped},
                   Case{"fail", ShowResult::Failed}}) {
        SCOPED_TRACE(c.name);
        results.clear();
        AdsSdk::setProvider(AdsSdk::providerNamed(c.name, 1));
        EXPECT_FALSE(AdsSdk::isReady("video"));
        AdsSdk::initialize("game-id", false);
        // The provider without a result is not ready even after initialize, and its show below
        // calls nothing back, not even with Failed.
        EXPECT_EQ(AdsSdk::isReady("video"), c.result.has_value());
        show("video");
        EXPECT_TRUE(results.empty());
        world.step(3, kDt);
        EXPECT_FALSE(Engine::gameSuspended());
        if (c.result)
            EXPECT_EQ(results, std::vector<ShowResult>{*c.result});
        else
            EXPECT_TRUE(results.empty());
    }
    // An unknown name gives null instead of falling back to some default provider.
    EXPECT_EQ(AdsSdk::providerNamed("network", 1), nullptr);
}

TEST_F(AdsSdkTest, AFailingCallbackIsLoggedAndTheNextOneStillComes) {
    AdsSdk::setProvider(AdsSdk::providerNamed("finish", 1));
    AdsSdk::initialize("game-id", false);
    // Calls AdsSdk directly because the fixture's show passes a callback that does not throw. Both
    // shows wait for the same step with the throwing one first, so its exception could hold back
    // the second.
    AdsSdk::show(AdsSdk::getPlacementContent("video"),
                 {[](ShowResult) { throw std::runtime_error("reward broke"); }, {}});
    show("video");
    world.step(1, kDt);
    EXPECT_TRUE(world.logged("reward broke"));
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
}

TEST_F(AdsSdkTest, ReplacingTheProviderDropsCallbacksNotYetDelivered) {
    AdsSdk::setProvider(AdsSdk::providerNamed("finish", 1));
    AdsSdk::initialize("game-id", false);
    show("video");
    // The result of the show is still pending here. It goes with the old provider, even though the
    // new one is of the same kind, and the new one starts uninitialised.
    AdsSdk::setProvider(AdsSdk::providerNamed("finish", 1));
    world.step(3, kDt);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(AdsSdk::isInitialized());
}

}  // namespace
