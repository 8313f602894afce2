/*
 * Runs one car's part in loading the ferry, from being driven to being stowed aboard. LVL holds
 * the level in its whole part and the loading step in its tenths, and onTriggerStay uses it to
 * choose what happens when the car reaches a loading marker. Either handOver passes control to the
 * next car with the step raised by a tenth, or finish gives control back to the ferry. Both stow
 * this car and work through the shared berth watch GS. Crashes and water can lose the level
 * meanwhile, and a car that is stuck is put back at its start.
 */
#include "game/cargo/Cars.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/vehicle/VehicleInput.h"
#include "game/cargo/WinColl.h"
#include "game/levelflow/GameManager.h"
#include "game/piloting/ShipControl.h"
#include "game/vocabulary/LevelStage.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"

using skipper::Handle;
using skipper::Scene;
using skipper::SceneObject;

namespace {
void lose(const char* why) {
    Scene::find(SceneNames::kCanvasGame)->getComponent<Brev::GameManager>()->LoseBecause(why);
}
}  // namespace

void Cars::onStart() {
    carRG = getComponent<skipper::RigidBody>();
    // This sets the bare level number, so a car's start must have run before handOver writes its
    // step; run afterwards, it would reset the step to 0.
    LVL = float(skipper::PreferenceStore::getInt(ProgressKeys::kLevelCurrent));
    CrushCarBack->setActive(true);
    if (LevelStage::exactly(LVL, 4)) carCamera->setEnabled(true);
    ThisCar->engineRunning = true;
    // Every car of the level starts when the cars are shown, so only the one already under the
    // player's control may become the car the continue operations act on.
    if (ThisCar->enabled()) GS->NowCar = Handle<Cars>(this);
}

void Cars::onFrame() {
    CrashTimer -= skipper::Time::deltaTime();
    // One counter for all cars: the car being driven shows its count.
    if (GS->NowCar.get() == this) CrushCarText->text = "Car Crash: " + std::to_string(crush) + "/5";
    // Stowed cars are kinematic, so they get neither the ramp hold nor the stuck check.
    if (!ThisCar->enabled() || carRG->isKinematic) return;
    // Comes first because watchForStuck reads heldForRamp_: waiting for the ramp must not count as
    // being stuck.
    holdWhileRampMoves();
    watchForStuck();
}

void Cars::holdWhileRampMoves() {
    // A ramp coming down lands on whatever is under it and pins it for good: the car waits on
    // the quay until the ramp has settled.
    auto ship = GS->getComponent<ShipControl>();
    const bool hold = ship && ship->rampMoving();
    // Acts only on a change, so driver control and handbrake set elsewhere are not overwritten
    // every frame.
    if (hold == heldForRamp_) return;
    heldForRamp_ = hold;
    ThisCar->isDriverControl = !hold;
    ThisCar->handBrakeInput = hold ? 1.0f : 0.0f;
}

void Cars::watchForStuck() {
    using skipper::Input;
    using skipper::VehicleInput;
    const bool trying = !heldForRamp_ && (VehicleInput::throttle() > 0 || VehicleInput::brake() > 0 ||
                                          Input::getKey(skipper::Key::W) || Input::getKey(skipper::Key::S));
    // The up vector's y is the cosine of the lean, so below 0.5 means tipped by more than 60
    // degrees. This counts even with no pedal pressed.
    const bool tipped = transform().up().y < 0.5f;
    const bool pinned = trying && std::fabs(ThisCar->forwardSpeed()) < 0.3f;
    // One frame in which the car is neither tipped nor pinned starts the count again from zero.
    stuckFor_ = (tipped || pinned) ? stuckFor_ + skipper::Time::deltaTime() : 0.0f;
    if (stuckFor_ < kStuckSeconds) return;
    skipper::Log::info("a car that could not move was put back at its start place");
    PutBack();
}

void Cars::onContact(skipper::Collider& other) {
    const std::string& name = other.owner().name();
    if (name == SceneNames::kNameCars || name == SceneNames::kNamePort) return;
    if (!(CrashTimer <= 0)) return;  // cooling down; a timer that is not a number also ignores
    crush += 1;
    CrashTimer = kCrashCooldown;
    // The counter's text spells out its 5, while the loss is decided by kCrashLimit; change the
    // two together.
    if (crush >= kCrashLimit) lose(Brev::GameManager::kLostCarCrashes);
}

void Cars::onTriggerEnter(skipper::Collider& other) {
    if (!other.owner().compareTag(SceneNames::kTagWater)) return;
    lose(Brev::GameManager::kLostCarInWater);
    // Remembered so that OnaBoard moves only a car that has been in the water.
    inWater = true;
}

// Levels 6 to 10 repeat the routes of 1 to 5. On level 1 the first car hands over to car 1 and
// lights marker 1; that car, at 1.1, hands over to car 2; car 2, at 1.2, finishes and opens berth
// 1. Levels 2 and 7 finish with their first car.
void Cars::onTriggerStay(skipper::Collider& other) {
    if (!other.owner().compareTag(SceneNames::kTagFerrysDots)) return;
    using LevelStage::at;
    // The groups in order, each reading the stage afresh; within a group at most one applies.
    if (at(LVL, 1) || at(LVL, 6))
        handOver(1, 1, 0, true);
    else if (at(LVL, 1, 1) || at(LVL, 6, 1))
        handOver(2, 2, 1, true);
    else if (at(LVL, 1, 2) || at(LVL, 6, 2))
        finish(1, 2, false);
    if (at(LVL, 2) || at(LVL, 7)) finish(2, 0, true);
    if (at(LVL, 3) || at(LVL, 8))
        handOver(9, 1, 0, false);
    else if (at(LVL, 3, 1) || at(LVL, 8, 1))
        finish(3, 1, false);
    if (at(LVL, 4) || at(LVL, 9)) handOver(13, 1, 0, false);
    if (at(LVL, 4, 1) || at(LVL, 9, 1))
        handOver(14, 2, 1, false);
    else if (at(LVL, 4, 2) || at(LVL, 9, 2))
        finish(4, 2, false);
    if (at(LVL, 5) || at(LVL, 10)) handOver(17, 1, 0, false);
    if (at(LVL, 5, 1) || at(LVL, 10, 1)) handOver(18, 2, 1, false);
    if (at(LVL, 5, 2) || at(LVL, 10, 2)) finish(3, 2, false);
}

// `next` indexes both carControllers and Cars, so the two lists must keep the same order. An index
// past the end of a list throws.
void Cars::handOver(int next, int markerOn, int markerOff, bool early) {
    ThisCar->handBrakeInput = 1.0f;
    ThisCar->isDriverControl = false;
    GS->carControllers.at(size_t(next))->setEnabled(true);
    Handle<SceneObject> nextCar = GS->Cars.at(size_t(next));
    // Both components end up enabled either way; `early` only moves that ahead of the marker
    // switch.
    if (early) {
        nextCar->getComponent<Cars>()->setEnabled(true);
        nextCar->getComponent<skipper::CarCameraSettings>()->setEnabled(true);
    }
    ThisCarG->getComponent<skipper::RigidBody>()->setVelocity({0, 0, 0});
    GS->FerrysDots.at(size_t(markerOn))->setActive(true);
    GS->FerrysDots.at(size_t(markerOff))->setActive(false);
    NextCar = nextCar->getComponent<Cars>();
    NextCar->setEnabled(true);
    // A tenth marks the next step: 3.0 becomes 3.1, which onTriggerStay reads as step 1 of level
    // 3.
    NextCar->LVL = LVL + 0.1f;
    // The continue operations must act on the car now driven.
    GS->NowCar = NextCar;
    setEnabled(false);
    nextCar->getComponent<skipper::CarCameraSettings>()->setEnabled(true);
    GS->chaseCamera->target = Handle<skipper::Transform>(&nextCar->transform());
    stowOnFerry();
}

// Undoes the car-driving setup: the ferry's controls return, its body is released, the camera
// follows it and the car controls go off. `disableLast` changes only when this component is
// switched off, not whether it is.
void Cars::finish(int berthIndex, int markerOff, bool disableLast) {
    ThisCar->handBrakeInput = 1.0f;
    ThisCar->isDriverControl = false;
    GS->WheelControl->setActive(true);
    GS->RumpelControl->setActive(true);
    Handle<SceneObject> berth = GS->prichal.at(size_t(berthIndex));
    berth->setActive(true);
    // BerthPointer aims its arrow at this point, so it must move together with the berth made
    // active.
    GS->forST = berth->transform().position();
    ThisCarG->getComponent<skipper::RigidBody>()->setVelocity({0, 0, 0});
    GS->FerrysDots.at(size_t(markerOff))->setActive(false);
    if (!disableLast) setEnabled(false);
    GS->carRG->setKinematic(false);
    // The berth watch keeps its own stage, which moves on once per finished load, not once per
    // car.
    GS->LVL += 0.1f;
    GS->WinCount = 0;
    GS->chaseCamera->target = Handle<skipper::Transform>(&GS->transform());
    GS->chaseCamera->distance = 40;
    GS->chaseCamera->height = 15;
    // With their pictures off, the pedals and the wheel let go of anything still held on their
    // next frame.
    GS->Gaz->setEnabled(false);
    GS->Brake->setEnabled(false);
    GS->Wheel->setEnabled(false);
    GS->prichalil = false;
    CrushCarBack->setActive(false);
    stowOnFerry();
    GS->CrashBack->setActive(true);
    if (disableLast) setEnabled(false);
}

// Kinematic first, so physics no longer drives the body; as a child of the ferry, the car then
// travels with it.
void Cars::stowOnFerry() {
    carRG->setKinematic(true);
    ThisCarG->setParent(GS->object());
}

void Cars::OnaBoard() {
    if (!inWater) return;
    inWater = false;
    transform().setPosition(StartPosition->position());
    transform().setRotation(StartPosition->rotation());
}

void Cars::PutBack() {
    // Gives the car a full new wait before it can count as stuck again.
    stuckFor_ = 0;
    transform().setPosition(StartPosition->position());
    transform().setRotation(StartPosition->rotation());
    if (carRG) {
        // Clears the old motion, or the car would carry its fall or spin into the start place.
        carRG->setVelocity({0, 0, 0});
        carRG->setAngularVelocity({0, 0, 0});
    }
}

SKIPPER_TYPE(Cars, "Cars") {
    type.base<skipper::Behaviour>();
    type.field("ThisCar", &Cars::ThisCar);
    type.field("LVL", &Cars::LVL);
    type.field("GS", &Cars::GS);
    type.field("carCamera", &Cars::carCamera);
    type.field("LVL5", &Cars::LVL5);
    type.field("ThisCarG", &Cars::ThisCarG);
    type.field("carRG", &Cars::carRG);
    type.field("NextCar", &Cars::NextCar);
    type.field("CrushCarText", &Cars::CrushCarText);
    type.field("CrushCarBack", &Cars::CrushCarBack);
    type.field("crush", &Cars::crush);
    type.field("CrashTimer", &Cars::CrashTimer);
    type.field("inWater", &Cars::inWater);
    type.field("StartPosition", &Cars::StartPosition);
    type.op("OnaBoard", &Cars::OnaBoard);
}
