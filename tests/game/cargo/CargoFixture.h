/*
 * Assembles a playable level from objects in memory and drives it by calling component hooks
 * directly, with frames stepped between the calls. A test first calls build, which stores the
 * level number, wires the ferry, berths, cars and popups to one another and runs one frame. After
 * that dockAt plays the ferry's arrival and stayOnMarker the parking of one car, and loadLevel
 * chains both from a row of the level table. The handles and collider lists that build fills are
 * what these helpers work on, so they need a built level. The audio device and a static flag
 * outlive a test and are therefore handled in set-up and tear-down.
 */
#pragma once
// A small level built in code: the level controller with its popups, the ferry with its berth
// watch, five berths, the cars at every table index, the bow and stern parking markers, the chase
// camera, the driving controls and the counters. Hooks are called as the physics would call them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/vehicle/CarCameraSettings.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/cargo/Cars.h"
#include "game/cargo/WinColl.h"
#include "game/levelflow/GameManager.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"
#include "support/World.h"

namespace cargo_test {

using skipper::BoxCollider;
using skipper::Handle;
using skipper::SceneObject;

// Activity is set before the object is returned, so components that a caller adds to an inactive
// object join it while it is already inactive.
inline Handle<SceneObject> make(const std::string& name, const std::string& tag = "Untagged", bool active = true,
                                Handle<SceneObject> parent = {}) {
    auto o = SceneObject::create(name, parent);
    o->setTag(tag);
    o->setActive(active);
    return o;
}

// The returned collider is what tests hand to the trigger hooks themselves, in place of an overlap
// found by the physics.
inline Handle<BoxCollider> trigger(Handle<SceneObject> o) {
    auto c = o->addComponent<BoxCollider>();
    c->isTrigger = true;
    return c;
}

// The level's cars by table index, in loading order, and the berth their loading activates.
struct LevelPlan {
    int level;
    std::vector<int> cars;
    int startBerth, destinationBerth;  // berth numbers 1 to 5
};
// Levels 6 to 10 repeat the cars and berths of 1 to 5: level 7 loads car 4 at berth 2 and sails to
// berth 3, just as level 2 does. A car's place in its list is also the number of the marker it
// parks on.
inline const std::vector<LevelPlan>& levelPlans() {
    static const std::vector<LevelPlan> plans{
        {1, {0, 1, 2}, 1, 2}, {2, {4}, 2, 3}, {3, {8, 9}, 3, 4}, {4, {12, 13, 14}, 4, 5}, {5, {16, 17, 18}, 5, 4},
        {6, {0, 1, 2}, 1, 2}, {7, {4}, 2, 3}, {8, {8, 9}, 3, 4}, {9, {12, 13, 14}, 4, 5}, {10, {16, 17, 18}, 5, 4},
    };
    return plans;
}

class Cargo : public ::testing::Test {
protected:
    // Covers indices 0 to 18, the highest that a plan uses. Indices in no plan, such as 3, get a
    // car too, so that a table index and a position in the list stay the same.
    static constexpr int kCarEntries = 19;

    void SetUp() override {
        // The audio system owns the device once it is installed; this raw pointer is kept only to
        // read the recorded plays.
        device = new skipper::NullAudioDevice();
        previousDevice = skipper::AudioDevice::setCurrent(std::unique_ptr<skipper::AudioDevice>(device));
        // Static, so a value left by an earlier test would decide which marker set stayOnMarker
        // uses.
        WinColl::FrontFeryy = false;
    }
    void TearDown() override {
        // Reset comes first, while the null device is still current. Putting the previous device
        // back ends the life of the null one, so the raw pointer must not be used afterwards.
        skipper::Engine::reset();
        skipper::AudioDevice::setCurrent(std::move(previousDevice));
    }

    // Builds the level for `level` (written to "levelCurrent") and runs its start-up.
    void build(int level) {
        skipper::PreferenceStore::setInt(ProgressKeys::kLevelCurrent, level);
        // A test may build several levels; without this, berth n would still find the collider of
        // the first one at n - 1. The hand-over list is not emptied here.
        for (auto* v : {&berthTriggers, &frontDots, &backDots, &carColliders}) v->clear();

        canvas = make(SceneNames::kCanvasGame);
        gm = canvas->addComponent<Brev::GameManager>();
        gm->popupPause = make("PopupPause", "Untagged", false, canvas);
        gm->popupWin = make("PopupWin", "Untagged", false, canvas);
        gm->popupLose = make("PopupLose", "Untagged", false, canvas);
        for (int i = 0; i < 3; ++i) {
            gm->starsOn.push_back(make("StarOn", "Untagged", false, canvas));
            gm->starsOff.push_back(make("StarOff", "Untagged", true, canvas));
        }
        for (const char* name : {SceneNames::kShipPunch1, SceneNames::kShipPunch2}) {
            auto s = make(name)->addComponent<skipper::AudioSource>();
            // The conversion to a string makes this compare characters, not pointers. Two
            // different clip names let playsOf tell the sources apart.
            s->clip = name == std::string(SceneNames::kShipPunch1) ? "thud1" : "thud2";
        }

        ferry = make(SceneNames::kFerry);
        ferryBody = ferry->addComponent<skipper::RigidBody>();
        // Nothing here holds the ferry up, so gravity would pull it down during the stepped
        // frames.
        ferryBody->useGravity = false;
        ferry->addComponent<BoxCollider>()->size = {10, 4, 30};
        wc = ferry->addComponent<WinColl>();

        for (int n = 1; n <= 5; ++n) {
            auto berth = make(SceneNames::berth(n), SceneNames::kTagPrichal, false);
            // Each berth gets a position of its own, berth 3 at (300, 0, 150), so a stored
            // position tells which berth it came from.
            berth->transform().setPosition({100.0f * n, 0, 50.0f * n});
            berthTriggers.push_back(trigger(berth));
            wc->prichal.push_back(berth);
        }
        wc->strelka = make("Arrow");
        wc->CrashBack = make("CrashBack");
        wc->CrushText = make("CrushText")->addComponent<skipper::Text>();
        wc->StopTimerText = make("StopTimerText")->addComponent<skipper::Text>();
        wc->Winpercent = make("Winpercent")->addComponent<skipper::Text>();
        wc->Accur = make("Accur", "Untagged", false);
        wc->RumpelControl = make("RampControls");
        wc->WheelControl = make(SceneNames::kWheelController);
        auto camera = make("Main Camera");
        wc->chaseCamera = camera->addComponent<skipper::ChaseCamera>();
        wc->chaseCamera->target = Handle<skipper::Transform>(&ferry->transform());
        auto control = [](const char* name) {
            auto image = make(name)->addComponent<skipper::UiImage>();
            image->setEnabled(false);
            return image;
        };
        wc->Gaz = control("Gaz");
        wc->Brake = control("Brake");
        wc->Wheel = control("Wheel");
        for (int i = 0; i < 3; ++i) {
            // Three markers at each end are enough for the longest plan. The fixture's colliders
            // and the ferry's objects are filled in the same order, so one index means the same
            // marker in both.
            auto f = make("FrontDot" + std::to_string(i), SceneNames::kTagFerrysDots, false, ferry);
            auto b = make("BackDot" + std::to_string(i), SceneNames::kTagFerrysDots, false, ferry);
            frontDots.push_back(trigger(f));
            backDots.push_back(trigger(b));
            wc->FrontFerryDots.push_back(f);
            wc->BackFerryDots.push_back(b);
        }

        carCounter = make("CrushCarText")->addComponent<skipper::Text>();
        carPanel = make("CrushCarBack", "Untagged", false);
        for (int i = 0; i < kCarEntries; ++i) {
            auto car = make(SceneNames::kNameCars, SceneNames::kTagCars, false);
            car->transform().setPosition({float(i) * 5, 0, -40});
            auto body = car->addComponent<skipper::RigidBody>();
            body->useGravity = false;
            carColliders.push_back(car->addComponent<BoxCollider>());
            auto controller = car->addComponent<skipper::CarController>();
            controller->setEnabled(false);
            auto settings = car->addComponent<skipper::CarCameraSettings>();
            settings->setEnabled(false);
            // A different distance for each car, 11 for car 4, so a camera distance can be traced
            // to its car.
            settings->distance = 7.0f + float(i);
            auto cargo = car->addComponent<Cars>();
            cargo->ThisCar = controller;
            cargo->GS = wc;
            cargo->carCamera = settings;
            cargo->ThisCarG = car;
            cargo->CrushCarText = carCounter;
            cargo->CrushCarBack = carPanel;
            auto start = make("StartPosition");
            // Higher than the car's first position and turned by 90 degrees, so a car put back
            // here differs from one that never moved.
            start->transform().setPosition({float(i) * 5, 1.5f, -40});
            start->transform().setEulerAngles({0, 90, 0});
            cargo->StartPosition = Handle<skipper::Transform>(&start->transform());
            wc->Cars.push_back(car);
            wc->carControllers.push_back(controller);
        }
        // Must stay last: start-up code running in this frame should find every reference above
        // already set.
        world.step();
    }

    Handle<Cars> car(int index) const { return wc->Cars.at(size_t(index))->getComponent<Cars>(); }
    Handle<skipper::RigidBody> carBody(int index) const {
        return wc->Cars.at(size_t(index))->getComponent<skipper::RigidBody>();
    }

    void setMarks(bool left, bool right, bool centre, bool front, bool back) {
        wc->LeftMark = left;
        wc->RightMark = right;
        wc->CenterMark = centre;
        wc->FrontMark = front;
        wc->BackMark = back;
    }

    // One physics step of the ferry lying in berth n at the given speed, with all marks set.
    void dockAt(int berth, float speed = 0) {
        ferryBody->setVelocity({speed, 0, 0});
        setMarks(true, true, true, true, true);
        // Only the hook runs, no frame, so a caller that needs the effects of the next frame steps
        // the world itself. A berth outside 1 to 5 throws.
        wc->onTriggerStay(*berthTriggers.at(size_t(berth - 1)));
    }

    // The car at `index` sits on the parking marker `marker` of the set in use for one step.
    void stayOnMarker(int index, int marker) {
        // The flag is read at each call, so a change of it between two cars changes the marker
        // set.
        auto& dots = WinColl::FrontFeryy ? frontDots : backDots;
        car(index)->onTriggerStay(*dots.at(size_t(marker)));
    }

    // Docks at the start berth, then drives every car of the level to its marker; a frame between
    // steps lets the shown cars start.
    void loadLevel(const LevelPlan& plan) {
        dockAt(plan.startBerth);
        world.step();
        for (size_t i = 0; i < plan.cars.size(); ++i) {
            // Keeps the order of loading over repeated calls until a test clears it.
            handOvers.push_back(plan.cars[i]);
            stayOnMarker(plan.cars[i], int(i));
            world.step();
        }
    }

    void contactFerry(const std::string& otherName) {
        auto other = make(otherName);
        wc->onContact(*other->addComponent<BoxCollider>());
    }

    int playsOf(const std::string& clip) const {
        int n = 0;
        // The comparison adds 0 or 1. Plays are counted since set-up, over every level built in
        // the test.
        for (auto& p : device->plays()) n += p.clip == clip;
        return n;
    }

    skipper::test::World world;
    skipper::NullAudioDevice* device = nullptr;
    std::unique_ptr<skipper::AudioDevice> previousDevice;
    Handle<SceneObject> canvas, ferry;
    Handle<Brev::GameManager> gm;
    Handle<skipper::RigidBody> ferryBody;
    Handle<WinColl> wc;
    std::vector<Handle<BoxCollider>> berthTriggers, frontDots, backDots, carColliders;
    Handle<skipper::Text> carCounter;
    Handle<SceneObject> carPanel;
    std::vector<int> handOvers;
};

}  // namespace cargo_test
