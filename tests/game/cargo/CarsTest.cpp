// The cars: the loading sequence of each level family, crashes, water and the continue.
#include <cmath>

#include "CargoFixture.h"
#include "game/vocabulary/LevelStage.h"

using namespace cargo_test;
using skipper::PreferenceStore;
using skipper::Time;

// A stage is the level plus a tenth for each step, so 4.1 is level 4 after one step. Repeated
// addition in single precision drifts from the decimal value, and the comparisons have to absorb
// that without mixing up neighbouring steps.
TEST(LevelStage, StagesMadeBySinglePrecisionStepsMatchTheirDecimals) {
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const float loaded = float(n) + 0.1f;
        EXPECT_TRUE(LevelStage::exactly(loaded, n, 1));
        EXPECT_EQ(LevelStage::loadedLevel(loaded), n);
        EXPECT_EQ(LevelStage::wholeLevel(float(n)), n);
        // Zero means that the stage is no whole level.
        EXPECT_EQ(LevelStage::wholeLevel(loaded), 0);
        float stage = float(n);
        // The stage is added up, not computed afresh, so that rounding builds up as it would in
        // play. For level 3 it passes 3.0, 3.1 and 3.2, and each must match its own step but not
        // the next.
        for (int step = 0; step <= 2; ++step, stage += 0.1f) {
            EXPECT_TRUE(LevelStage::at(stage, n, step)) << "step " << step;
            EXPECT_FALSE(LevelStage::at(stage, n, step + 1));
        }
    }
    // A stage that is not a number must match nothing, not even level 0 at step 0.
    EXPECT_FALSE(LevelStage::at(NAN, 0, 0));
    // Halfway between two steps belongs to neither, and a second step is not the loaded stage.
    EXPECT_EQ(LevelStage::wholeLevel(1.05f), 0);
    EXPECT_EQ(LevelStage::loadedLevel(1.2f), 0);
}

TEST_F(Cargo, EachLevelLoadsItsCarsInOrderAndActivatesItsDestination) {
    for (const auto& plan : levelPlans()) {
        SCOPED_TRACE("level " + std::to_string(plan.level));
        // One fixture serves ten levels here, so the old scene goes before the next is built.
        skipper::Engine::reset();
        handOvers.clear();
        build(plan.level);
        dockAt(plan.startBerth);
        world.step();
        for (size_t i = 0; i < plan.cars.size(); ++i) {
            const int index = plan.cars[i];
            SCOPED_TRACE("car " + std::to_string(index));
            // Asserted, because the checks that follow make no sense if another car is being
            // driven.
            ASSERT_EQ(wc->NowCar.get(), car(index).get());
            ASSERT_EQ(wc->chaseCamera->target.get(), &wc->Cars[index]->transform());
            // In level 4 the second car, index 13, must carry stage 4.1.
            EXPECT_TRUE(LevelStage::at(car(index)->LVL, plan.level, int(i)));
            EXPECT_TRUE(wc->FerrysDots[i]->activeSelf());
            // The car is set moving so that the zero velocity checked below shows it was stopped,
            // not that it had stood still all along.
            carBody(index)->setVelocity({0, 0, 3});
            stayOnMarker(index, int(i));
            world.step();
            // Stowed: braked, out of the player's hands, still, kinematic, riding on the ferry.
            auto controller = wc->carControllers[index];
            EXPECT_EQ(controller->handBrakeInput, 1.0f);
            EXPECT_FALSE(controller->isDriverControl);
            EXPECT_EQ(carBody(index)->velocity(), glm::vec3(0));
            EXPECT_TRUE(carBody(index)->isKinematic);
            EXPECT_EQ(wc->Cars[index]->parent().get(), ferry.get());
            EXPECT_FALSE(car(index)->enabled());
            EXPECT_FALSE(wc->FerrysDots[i]->activeSelf()) << "so the stowed car no longer meets it";
        }
        // Compared exactly: the ferry's stage has to be the same single-precision sum.
        EXPECT_EQ(wc->LVL, float(plan.level) + 0.1f);
        EXPECT_FALSE(wc->prichalil);
        EXPECT_FALSE(ferryBody->isKinematic);
        EXPECT_EQ(wc->WinCount, 0);
        // Only the destination may be active; in level 5 that is berth 4, and the start berth 5
        // must be off.
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(wc->prichal[n - 1]->activeSelf(), n == plan.destinationBerth) << n;
        EXPECT_EQ(wc->forST, wc->prichal[plan.destinationBerth - 1]->transform().position());
        EXPECT_EQ(wc->chaseCamera->target.get(), &ferry->transform());
        // No car's own settings give this distance, since they run from 7 to 25, so the camera
        // cannot still be using one of them.
        EXPECT_EQ(wc->chaseCamera->distance, 40);
        EXPECT_EQ(wc->chaseCamera->height, 15);
        EXPECT_FALSE(wc->Gaz->enabled());
        EXPECT_FALSE(wc->Wheel->enabled());
        EXPECT_TRUE(wc->RumpelControl->activeSelf());
        EXPECT_TRUE(wc->WheelControl->activeSelf());
        EXPECT_TRUE(wc->CrashBack->activeSelf());
        EXPECT_FALSE(carPanel->activeSelf());
    }
}

TEST_F(Cargo, ACarOnAMarkerAtAStageOfNoStepStaysWhereItIs) {
    build(3);
    dockAt(3);
    world.step();
    // Level 3 has two cars and so only the steps 3.0 and 3.1. The values tried are later steps of
    // that level or lie outside levels 1 to 10.
    for (float stage : {3.2f, 3.3f, 0.0f, 11.0f, 13.0f}) {
        car(8)->LVL = stage;
        stayOnMarker(8, 0);
        EXPECT_FALSE(carBody(8)->isKinematic) << stage;
        EXPECT_EQ(wc->LVL, 3.0f);
    }
    // The stage is valid again, which leaves the tag of the touched object as the only reason for
    // refusal.
    car(8)->LVL = 3;
    auto water = make("Sea", SceneNames::kTagWater);
    car(8)->onTriggerStay(*trigger(water));
    EXPECT_FALSE(carBody(8)->isKinematic) << "only parking markers stow";
}

TEST_F(Cargo, CarCrashesCountWithACooldownAndFiveLose) {
    build(1);
    dockAt(1);
    world.step();
    auto hit = [&](const char* name) {
        auto other = make(name);
        car(0)->onContact(*other->addComponent<BoxCollider>());
    };
    // Contacts with these two names do not count, and they must not start the cooldown either, or
    // the next hit would be lost.
    hit("Cars");
    hit("Port");
    EXPECT_EQ(car(0)->crush, 0);
    hit("Vessel0");
    hit("Bollard");
    EXPECT_EQ(car(0)->crush, 1) << "within two seconds";
    for (int i = 2; i <= 4; ++i) {
        // Just over the two seconds of cooldown, so each hit of the loop counts and the total
        // reaches four, one short of losing.
        world.stepSeconds(2.05f);
        hit("Bollard");
        EXPECT_EQ(car(0)->crush, i);
    }
    EXPECT_FALSE(gm->popupLose->activeSelf());
    world.stepSeconds(2.05f);
    hit("Bollard");
    EXPECT_TRUE(gm->popupLose->activeSelf());
    // The popup comes with the contact itself, while the counter text is checked after a frame.
    world.step();
    EXPECT_EQ(carCounter->text, "Car Crash: 5/5");
    EXPECT_TRUE(device->plays().empty()) << "car crashes are silent";
}

TEST_F(Cargo, TheCounterShowsTheDrivenCar) {
    build(4);
    dockAt(4);
    world.step();
    // Set directly, with no collision. Once car 12 is stowed, car 13 is driven, and its own count
    // of zero must replace the 2.
    car(12)->crush = 2;
    world.step();
    EXPECT_EQ(carCounter->text, "Car Crash: 2/5");
    stayOnMarker(12, 0);
    world.step();
    EXPECT_EQ(carCounter->text, "Car Crash: 0/5");
}

TEST_F(Cargo, WaterLosesAndAContinuePutsOnlyTheDrivenCarBack) {
    for (bool paid : {false, true}) {
        SCOPED_TRACE(paid ? "paid" : "free");
        skipper::Engine::reset();
        build(1);
        PreferenceStore::setInt(ProgressKeys::kMoney, 300);
        dockAt(1);
        world.step();
        stayOnMarker(0, 0);  // car 1 is driven now
        world.step();
        auto sea = trigger(make("Sea", SceneNames::kTagWater));
        auto driven = wc->Cars[1];
        driven->transform().setPosition({3, -4, 7});
        car(1)->onTriggerEnter(*sea);
        EXPECT_TRUE(car(1)->inWater);
        EXPECT_TRUE(gm->popupLose->activeSelf());
        // Car 2 has not been driven yet; an arbitrary place shows whether the continue touches it.
        wc->Cars[2]->transform().setPosition({9, 9, 9});
        const glm::vec3 stowed = wc->Cars[0]->transform().position();
        if (paid)
            wc->AmazonCont();
        else
            wc->Continue();
        EXPECT_FALSE(car(1)->inWater);
        auto start = car(1)->StartPosition;
        EXPECT_NEAR(glm::distance(driven->transform().position(), start->position()), 0, 1e-4);
        // A quaternion and its negative describe the same rotation, so the dot product may be 1 or
        // -1.
        EXPECT_NEAR(std::abs(glm::dot(driven->transform().rotation(), start->rotation())), 1, 1e-5);
        EXPECT_EQ(wc->Cars[2]->transform().position(), glm::vec3(9, 9, 9));
        EXPECT_EQ(wc->Cars[0]->transform().position(), stowed);
        // The paid continue costs 100 coins and the free one nothing.
        EXPECT_EQ(PreferenceStore::getInt(ProgressKeys::kMoney), paid ? 200 : 300);
        // A continue while the driven car is dry moves nothing.
        driven->transform().setPosition({1, 2, 3});
        // The first continue cleared the water flag, so this one finds nothing to put back.
        wc->Continue();
        EXPECT_EQ(driven->transform().position(), glm::vec3(1, 2, 3));
    }
}

TEST_F(Cargo, OnlyWaterLosesOnEntry) {
    build(2);
    dockAt(2);
    world.step();
    // A ferry marker is a trigger as well, but without the water tag entering it must not end the
    // level.
    car(4)->onTriggerEnter(*frontDots[0]);
    EXPECT_FALSE(gm->popupLose->activeSelf());
    EXPECT_FALSE(car(4)->inWater);
}
