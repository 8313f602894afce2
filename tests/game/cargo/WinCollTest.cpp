// The berth watch: start-up by level, the display, docking, crashes, continues and the win guard.
#include <cmath>

#include "CargoFixture.h"
#include "engine/render/Spray.h"
#include "support/PhysicsScene.h"

using namespace cargo_test;
using skipper::PreferenceStore;
using skipper::Time;

// Berths are numbered from 1 but prichal is indexed from 0, hence the n - 1. LVL is a float
// because the stage is kept in its fraction: 3 is level 3 before loading, 3.1 the same level once
// loaded.
TEST_F(Cargo, StartUpActivatesTheLevelsBerthAndAimsTheArrowAtIt) {
    for (const auto& plan : levelPlans()) {
        SCOPED_TRACE("level " + std::to_string(plan.level));
        skipper::Engine::reset();
        world.clearLog();
        build(plan.level);
        EXPECT_EQ(wc->LVL, float(plan.level));
        EXPECT_TRUE(world.logged(std::to_string(plan.level) + "LOLO"));
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(wc->prichal[n - 1]->activeSelf(), n == plan.startBerth) << "berth " << n;
        EXPECT_EQ(wc->forST, wc->prichal[plan.startBerth - 1]->transform().position());
        EXPECT_EQ(wc->StopTimer, 3);
        for (int i = 0; i < kCarEntries; ++i) EXPECT_FALSE(wc->Cars[i]->activeSelf());
    }
}

// Start-up gets as far as storing the level unchanged and finding carRG, then ends with one error.
// The arrow's target and StopTimer, set later for a valid level, therefore keep their zeros.
TEST_F(Cargo, ALevelOutsideOneToTenLeavesNoBerthAndStopsAtTheBerth) {
    for (int level : {0, 11, -3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        skipper::Engine::reset();
        world.clearLog();
        build(level);
        EXPECT_EQ(wc->LVL, float(level));
        EXPECT_TRUE(bool(wc->carRG));
        for (auto& b : wc->prichal) EXPECT_FALSE(b->activeSelf());
        EXPECT_EQ(wc->forST, glm::vec3(0));
        EXPECT_EQ(wc->StopTimer, 0);
        EXPECT_EQ(world.countLevel(skipper::LogLevel::Error), 1);
    }
}

TEST_F(Cargo, AccuracyIsClampedAndShownEveryFrame) {
    build(1);
    // From 80 up the display reads 100, since the four edge marks can add no more than 80; 79 is
    // shown as it is. A negative count, as an exit without a registration leaves, becomes 0.
    const struct { int raw, shown; } cases[] = {{80, 100}, {79, 79}, {1, 1}, {0, 0}, {-20, 0}, {140, 100}};
    for (auto c : cases) {
        wc->WinCount = c.raw;
        world.step();
        // The clamp is written back to WinCount itself and not just to the text, so later
        // additions and deductions start from the clamped value.
        EXPECT_EQ(wc->WinCount, c.shown) << "raw " << c.raw;
        EXPECT_EQ(wc->Winpercent->text, "Accuracy: " + std::to_string(c.shown));
    }
    wc->crush = 3;
    world.step();
    EXPECT_EQ(wc->CrushText->text, "Ferry Crash: 3/5");
}

// The rows try the speed limit from both sides, 0.2 docking and 0.21 not, then take away one mark
// at a time at rest. A NaN speed must not dock, which holds for a test of the form speed <= 0.2,
// as comparisons with NaN are false, but not for a negated speed > 0.2.
TEST_F(Cargo, DockingNeedsAllFiveMarksAndASpeedOfAtMostPointTwo) {
    const struct {
        float speed;
        bool left, right, centre, front, back;
        bool docks;
    } cases[] = {
        {0.2f, true, true, true, true, true, true},   {0.21f, true, true, true, true, true, false},
        {0.0f, false, true, true, true, true, false}, {0.0f, true, false, true, true, true, false},
        {0.0f, true, true, false, true, true, false}, {0.0f, true, true, true, false, true, false},
        {0.0f, true, true, true, true, false, false}, {NAN, true, true, true, true, true, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + " marks " + std::to_string(c.left) + std::to_string(c.right) +
                     std::to_string(c.centre) + std::to_string(c.front) + std::to_string(c.back));
        // Docking makes the body kinematic and swaps the controls, so each row needs a fresh
        // scene.
        skipper::Engine::reset();
        build(1);
        ferryBody->setVelocity({c.speed, 0, 0});
        setMarks(c.left, c.right, c.centre, c.front, c.back);
        // The handler is called without a step in between, so it sees exactly the velocity set
        // above.
        wc->onTriggerStay(*berthTriggers[0]);
        EXPECT_EQ(wc->prichalil, c.docks);
        EXPECT_EQ(ferryBody->isKinematic, c.docks);
        EXPECT_EQ(wc->Cars[0]->activeSelf(), c.docks);
        EXPECT_EQ(wc->Gaz->enabled(), c.docks);
        EXPECT_EQ(wc->RumpelControl->activeSelf(), !c.docks);
        EXPECT_TRUE(wc->EnterWinZOne);
        EXPECT_EQ(wc->Accur->activeSelf(), !c.docks);  // shown in the zone, hidden at docking
        // Full marks give 100 even at 0.21, where the ferry does not dock; with a mark missing the
        // contact leaves the count at 0.
        const bool all = c.left && c.right && c.centre && c.front && c.back;
        EXPECT_EQ(wc->WinCount, all ? 100 : 0) << "full marks show 100 whatever the speed";
    }
}

// One docking must do the whole handover: show just this level's cars, switch the start berth off
// and the first marker on, start the first car's engine, move the camera to it and hide the
// ferry's controls.
TEST_F(Cargo, TheFirstDockingShowsTheLevelsCarsAndHandsOverToTheFirst) {
    for (const auto& plan : levelPlans()) {
        SCOPED_TRACE("level " + std::to_string(plan.level));
        skipper::Engine::reset();
        build(plan.level);
        dockAt(plan.startBerth);
        for (int i = 0; i < kCarEntries; ++i) {
            const bool ofLevel = std::find(plan.cars.begin(), plan.cars.end(), i) != plan.cars.end();
            EXPECT_EQ(wc->Cars[i]->activeSelf(), ofLevel) << "car " << i;
        }
        const int first = plan.cars.front();
        EXPECT_FALSE(wc->prichal[plan.startBerth - 1]->activeSelf());
        EXPECT_TRUE(wc->FerrysDots[0]->activeSelf());
        EXPECT_TRUE(wc->carControllers[first]->enabled());
        EXPECT_TRUE(wc->carControllers[first]->engineRunning);
        EXPECT_EQ(wc->chaseCamera->target.get(), &wc->Cars[first]->transform());
        // The expected distance depends on the car's index, so a camera set up for the wrong car
        // shows: a first car of index 4 gives 11, one of index 0 gives 7.
        EXPECT_EQ(wc->chaseCamera->distance, 7.0f + float(first));
        EXPECT_FALSE(wc->CrashBack->activeSelf());
        EXPECT_FALSE(wc->WheelControl->activeSelf());
        EXPECT_EQ(wc->NowCar.get(), car(first).get());
        // The cars shown by the docking run their start-ups in this frame, so NowCar is checked
        // both before and after it.
        world.step();
        EXPECT_EQ(wc->NowCar.get(), car(first).get()) << "the other cars' start-ups keep the driven car";
        EXPECT_EQ(car(first)->LVL, float(plan.level));
    }
}

// The same trigger is used for both contacts and only the flag changes between them, so a set
// chosen once and kept would fail here. FrontFeryyLastUsed records the choice: 1 for the bow set,
// 2 for the stern set.
TEST_F(Cargo, BowOrSternMarkersAreChosenAfreshAtEveryStayingContact) {
    build(1);
    auto water = make("Sea", SceneNames::kTagWater);
    auto& sea = *trigger(water);
    wc->onTriggerStay(sea);
    EXPECT_EQ(wc->FerrysDots[0].get(), wc->BackFerryDots[0].get());
    EXPECT_EQ(wc->FrontFeryyLastUsed, 2);
    EXPECT_TRUE(world.logged("SET FerrysDots BACKKKK"));
    EXPECT_FALSE(wc->EnterWinZOne) << "only a berth opens the zone";
    // Set by hand in place of the bow/stern detector, which does this when an end first arrives.
    WinColl::FrontFeryy = true;
    wc->onTriggerStay(sea);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(wc->FerrysDots[i].get(), wc->FrontFerryDots[i].get());
    EXPECT_EQ(wc->FrontFeryyLastUsed, 1);
    EXPECT_TRUE(world.logged("SET FerrysDots FRONTTTT"));
}

TEST_F(Cargo, LeavingTheBerthInvertsTheZoneFlagAndHidesTheAccuracy) {
    build(1);
    auto water = make("Sea", SceneNames::kTagWater);
    wc->onTriggerStay(*berthTriggers[0]);
    ASSERT_TRUE(wc->EnterWinZOne);
    wc->onTriggerExit(*trigger(water));
    EXPECT_TRUE(wc->EnterWinZOne) << "a non-berth exit changes nothing";
    wc->onTriggerExit(*berthTriggers[0]);
    EXPECT_FALSE(wc->EnterWinZOne);
    EXPECT_FALSE(wc->Accur->activeSelf());
    // A second exit with no stay in between turns the flag from false back to true, so its value
    // is right only while entries and exits come in pairs.
    wc->onTriggerExit(*berthTriggers[0]);
    EXPECT_TRUE(wc->EnterWinZOne) << "inverted, not cleared";
}

TEST_F(Cargo, CrashesCountWithACooldownAndIgnoreCarsAndQuays) {
    build(1);
    // The waits add up from row to row. Breakwater counts and sets the timer to 2; the buoys at
    // 1.5 and 1.9 s fall within it. The car at 2.1 s is past it but ignored, so the buoy at 2.2 s
    // counts. Port, 0.5 s later, and both models are ignored, the models with the cooldown over,
    // and the rock then counts: three crashes in all.
    const struct {
        const char* other;
        float before;  // seconds since the last counted crash
        bool counts;
    } cases[] = {
        {"Breakwater", 10, true},
        {"Buoy", 1.5f, false},
        {"Buoy", 0.4f, false},
        // Past the cooldown: a car neither counts nor restarts it, so the next contact counts.
        {"Cars", 0.2f, false},
        {"Buoy", 0.1f, true},
        {"Port", 0.5f, false},
        {"Model_Suv", 2.5f, false},
        {"Model_Pickup_Truck", 0.1f, false},
        {"Rock", 0.1f, true},
    };
    int expected = 0;
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.other) + " after " + std::to_string(c.before));
        world.stepSeconds(c.before);
        contactFerry(c.other);
        expected += c.counts;
        EXPECT_EQ(wc->crush, expected);
        // No time passes between the contact and this check, so a counted crash must leave the
        // full two seconds.
        if (c.counts) { EXPECT_FLOAT_EQ(wc->CrashTimer, 2.0f); }
    }
    // The thuds alternate, beginning with thud1, so three counted crashes play it twice and thud2
    // once.
    EXPECT_EQ(playsOf("thud1"), 2);
    EXPECT_EQ(playsOf("thud2"), 1);
    EXPECT_TRUE(world.logged("Breakwater"));
}

// The ferry runs into a rock: the counted crash throws spray where the hull met it, an ignored
// touch throws none, and the white water is gone a moment later.
TEST_F(Cargo, ACountedCrashThrowsSprayWhereTheHullStruck) {
    // The rock is struck by real movement instead of contactFerry, because the spray's place has
    // to come from an actual point of contact.
    build(1);
    auto spray = ferry->addComponent<skipper::Spray>();
    contactFerry("Port");
    EXPECT_FALSE(spray->showing()) << "touching the quay is no crash";
    // The quay stood where the ferry lies; driving on through it at 5 m/s would be a ram.
    skipper::SceneObject::destroy(skipper::Scene::find("Port"));
    world.step();
    skipper::test::makeBox("Rock", {0, 0, 25}, {20, 4, 10});  // its face at z = 20
    ferryBody->setVelocity({0, 0, 5});
    // The limit of 240 steps ends the loop if the hull never meets the rock; the assertion after
    // it then fails instead of the test hanging.
    for (int i = 0; i < 240 && wc->crush == 0; ++i) world.step();
    ASSERT_EQ(wc->crush, 1);
    ASSERT_TRUE(spray->showing());
    // The margin of 2.5 leaves room for drops that spread or have moved since the hit, yet still
    // ties them to the rock's face and not to the ferry's centre.
    for (const auto& drop : spray->drops()) EXPECT_NEAR(drop.position.z, 20.0f, 2.5f);
    world.stepSeconds(2.0f);
    EXPECT_FALSE(spray->showing());
}

TEST_F(Cargo, TheFifthCrashPlaysBothThudsAndLoses) {
    build(1);
    const char* expectedClips[] = {"thud1", "thud2", "thud1", "thud1"};
    for (int i = 0; i < 4; ++i) {
        contactFerry("Rock");
        ASSERT_EQ(device->plays().size(), size_t(i + 1));
        EXPECT_EQ(device->plays().back().clip, expectedClips[i]) << "crash " << i + 1;
        // Clearing the cooldown by hand lets the next contact count at once, including the fifth
        // one after the loop.
        wc->CrashTimer = 0;
    }
    EXPECT_FALSE(gm->popupLose->activeSelf());
    contactFerry("Rock");
    // Four single thuds and the pair of the fifth crash make six plays.
    ASSERT_EQ(device->plays().size(), 6u);
    EXPECT_EQ(device->plays()[4].clip, "thud1");
    EXPECT_EQ(device->plays()[5].clip, "thud2");
    EXPECT_TRUE(gm->popupLose->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    // Time is stopped by now, but the text still has to reach 5/5, so the display must not depend
    // on time running.
    world.step();
    EXPECT_EQ(wc->CrushText->text, "Ferry Crash: 5/5");
}

TEST_F(Cargo, ThePaidContinueNeedsAHundredCoinsAndTakesThemFromWhatIsStoredThen) {
    // The price is 100 and the limit is inclusive: exactly 100 resumes and leaves 0, 99 is refused
    // and kept whole, 250 leaves 150.
    const struct {
        int money;
        bool resumes;
        int left;
    } cases[] = {{100, true, 0}, {99, false, 99}, {0, false, 0}, {250, true, 150}};
    for (auto c : cases) {
        SCOPED_TRACE("money " + std::to_string(c.money));
        skipper::Engine::reset();
        build(1);
        dockAt(1);
        world.step();
        // Stored only after the build and the docking, so an amount read at start-up and kept
        // would give the wrong result.
        PreferenceStore::setInt(ProgressKeys::kMoney, c.money);
        wc->crush = 4;
        car(0)->crush = 3;
        // Switched off here so that a paid continue can be seen to switch it on again; a refused
        // one must leave it off, along with the popup, the stopped time and both crash counts.
        wc->chaseCamera->setEnabled(false);
        gm->Lose();
        wc->AmazonCont();
        EXPECT_EQ(PreferenceStore::getInt(ProgressKeys::kMoney), c.left);
        EXPECT_EQ(gm->popupLose->activeSelf(), !c.resumes);
        EXPECT_EQ(Time::timeScale(), c.resumes ? 1 : 0);
        EXPECT_EQ(wc->crush, c.resumes ? 0 : 4);
        EXPECT_EQ(car(0)->crush, c.resumes ? 0 : 3);
        EXPECT_EQ(wc->chaseCamera->enabled(), c.resumes);
    }
}

TEST_F(Cargo, TheFreeContinueResumesAndKeepsCooldownMarksAndStage) {
    build(3);
    dockAt(3);
    world.step();
    wc->crush = 5;
    wc->CrashTimer = 1.5f;
    gm->Lose();
    wc->Continue();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(gm->popupLose->activeSelf());
    EXPECT_EQ(wc->crush, 0);
    // The crash count starts again but the running cooldown does not, so a contact in the
    // remaining 1.5 s still costs nothing.
    EXPECT_FLOAT_EQ(wc->CrashTimer, 1.5f);
    EXPECT_TRUE(wc->allMarks());
    // The level stays at its loading stage, 3.0; continuing neither restarts nor advances it.
    EXPECT_EQ(wc->LVL, 3.0f);
}

TEST_F(Cargo, TheDestinationDockingWinsOncePerLevelOnEveryLevel) {
    for (const auto& plan : levelPlans()) {
        SCOPED_TRACE("level " + std::to_string(plan.level));
        skipper::Engine::reset();
        build(plan.level);
        PreferenceStore::setInt(ProgressKeys::kMoney, 1000);
        // Takes the level to its second stage, level + 0.1, where the destination berth is active.
        // Docking there wins, whereas docking at the start berth hands over to the cars.
        loadLevel(plan);
        ASSERT_EQ(wc->LVL, float(plan.level) + 0.1f);
        ASSERT_TRUE(wc->prichal[plan.destinationBerth - 1]->activeSelf());
        dockAt(plan.destinationBerth);
        EXPECT_TRUE(wc->win);
        // The win adds 350 to the 1000 stored above.
        EXPECT_EQ(PreferenceStore::getInt(ProgressKeys::kMoney), 1350);
        EXPECT_TRUE(gm->popupWin->activeSelf());
        // Time runs again while the ferry still lies docked (a resume over the win popup).
        gm->BtnPauseOnOff(true);
        // Pausing and resuming sets time going again with the win popup still open. The two
        // further dockings could then pay again, giving 1700 after one of them, if the win were
        // not remembered.
        gm->BtnPauseOnOff(false);
        world.step();
        dockAt(plan.destinationBerth);
        dockAt(plan.destinationBerth);
        EXPECT_EQ(PreferenceStore::getInt(ProgressKeys::kMoney), 1350) << "paid once";
        EXPECT_GE(PreferenceStore::getInt(ProgressKeys::levelStars(plan.level)), 1);
    }
}

TEST_F(Cargo, StopTimerVResetsTheTimerAndSwitchesItsTextOff) {
    build(2);
    // A negative start shows that the timer is set to 3 outright and not topped up from what is
    // left.
    wc->StopTimer = -4;
    wc->StopTimerV();
    EXPECT_EQ(wc->StopTimer, 3);
    EXPECT_FALSE(wc->StopTimerText->enabled());
}
