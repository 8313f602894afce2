#include "game/cargo/WinColl.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Spray.h"
#include "engine/vehicle/CarCameraSettings.h"
#include "game/cargo/Cars.h"
#include "game/levelflow/GameManager.h"
#include "game/piloting/ShipControl.h"
#include "game/vocabulary/LevelStage.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"

using skipper::Handle;
using skipper::PreferenceStore;
using skipper::Scene;
using skipper::SceneObject;

namespace {
Handle<Brev::GameManager> levelController() {
    return Scene::find(SceneNames::kCanvasGame)->getComponent<Brev::GameManager>();
}

// The cars a level shows at its first docking, by table index.
std::vector<int> levelCars(float stage) {
    switch (LevelStage::wholeLevel(stage)) {
        case 1:
        case 6: return {0, 1, 2};
        case 2:
        case 7: return {4};
        case 3:
        case 8: return {8, 9};
        case 4:
        case 9: return {12, 13, 14};
        case 5:
        case 10: return {16, 17, 18};
        default: return {};
    }
}
}  // namespace

void WinColl::onStart() {
    const int level = PreferenceStore::getInt(ProgressKeys::kLevelCurrent);
    LVL = float(level);
    crush = 0;
    skipper::Log::info(std::to_string(level) + "LOLO");
    carRG = getComponent<skipper::RigidBody>();
    // Levels n and n + 5 share a berth; a level outside 1 to 10 stops here on the table's index.
    const int berth = LevelStage::berthOf(level);
    prichal.at(size_t(berth - 1))->setActive(true);
    forST = Scene::find(SceneNames::berth(berth))->transform().position();
    StopTimer = 3;
}

void WinColl::onFrame() {
    if (WinCount >= 80)
        WinCount = 100;
    else if (WinCount <= 0)
        WinCount = 0;
    CrashTimer -= skipper::Time::deltaTime();
    Winpercent->text = "Accuracy: " + std::to_string(WinCount);
    strelka->transform().lookAt(forST);
    CrushText->text = "Ferry Crash: " + std::to_string(crush) + "/5";
}

void WinColl::onPhysicsStep() {
    speedBeforeStep_ = carRG ? carRG->speed() : 0.0f;
    // A berth switched off under the ferry (the start berth at the hand-over) sends no exit; it
    // counts as left, or the panel would never show at the next berth.
    if (EnterWinZOne && zone_ && !zone_->isActiveAndEnabled()) leaveZone();
}

float WinColl::impactSpeed() const {
    const float now = carRG ? carRG->speed() : 0.0f;
    return std::max(speedBeforeStep_, std::isfinite(now) ? now : 0.0f);
}

void WinColl::onTriggerStay(skipper::Collider& other) {
    // The markers follow whichever end reached the berth first, decided afresh at every contact.
    FerrysDots.assign(3, Handle<SceneObject>());
    if (FrontFeryy) {
        for (size_t i = 0; i < FrontFerryDots.size(); ++i) FerrysDots.at(i) = FrontFerryDots[i];
        skipper::Log::info("SET FerrysDots FRONTTTT");
        FrontFeryyLastUsed = 1;
    } else {
        for (size_t i = 0; i < BackFerryDots.size(); ++i) FerrysDots.at(i) = BackFerryDots[i];
        skipper::Log::info("SET FerrysDots BACKKKK");
        FrontFeryyLastUsed = 2;
    }

    if (!other.owner().compareTag(SceneNames::kTagPrichal)) return;
    if (!EnterWinZOne) {
        Accur->setActive(true);
        EnterWinZOne = true;
    }
    zone_ = Handle<skipper::Collider>(&other);

    // A speed that is not a number fails the comparison and so never docks.
    const bool still = carRG->speed() <= kDockedSpeed;
    if (still && allMarks() && !prichalil) {
        for (int car : levelCars(LVL)) Cars.at(size_t(car))->setActive(true);
        RumpelControl->setActive(false);
        WheelControl->setActive(false);
        const int level = LevelStage::wholeLevel(LVL);
        if (level > 0) {
            const int berth = LevelStage::berthOf(level);
            static constexpr int kFirstCar[] = {0, 4, 8, 12, 16};
            handOverToFirstCar(berth - 1, kFirstCar[berth - 1]);
        } else if (LevelStage::loadedLevel(LVL) > 0) {
            winLevel();
        }
    }

    if (allMarks()) WinCount = 100;
}

void WinColl::handOverToFirstCar(int berthIndex, int firstCar) {
    prichal.at(size_t(berthIndex))->setActive(false);
    FerrysDots.at(0)->setActive(true);
    Handle<skipper::CarController> controller = carControllers.at(size_t(firstCar));
    controller->setEnabled(true);
    controller->engineRunning = true;
    Gaz->setEnabled(true);
    Brake->setEnabled(true);
    Wheel->setEnabled(true);
    prichalil = true;
    carRG->setVelocity({0, 0, 0});
    carRG->setKinematic(true);
    Accur->setActive(false);
    Handle<SceneObject> car = Cars.at(size_t(firstCar));
    chaseCamera->target = Handle<skipper::Transform>(&car->transform());
    car->getComponent<skipper::CarCameraSettings>()->setEnabled(true);
    CrashBack->setActive(false);
    Handle<::Cars> cargo = car->getComponent<::Cars>();
    cargo->setEnabled(true);
    // The continue operations act on the car being driven; start-ups of the other cars shown with
    // it must not take that place.
    NowCar = cargo;
}

void WinColl::winLevel() {
    // Once per level on every level: time runs again after a win (a resume, a continue), and the
    // ferry still lies docked, so without the guard a later physics step would pay the win again.
    if (win) return;
    levelController()->Win();
    win = true;
}

void WinColl::onTriggerExit(skipper::Collider& other) {
    if (!other.owner().compareTag(SceneNames::kTagPrichal)) return;
    EnterWinZOne = !EnterWinZOne;
    Accur->setActive(false);
    zone_ = {};
}

void WinColl::leaveZone() {
    EnterWinZOne = false;
    Accur->setActive(false);
    zone_ = {};
}

void WinColl::onContact(skipper::Collider& other) {
    const std::string& name = other.owner().name();
    if (name == SceneNames::kNameModelSuv || name == SceneNames::kNameModelPickupTruck || name == SceneNames::kNameCars)
        return;
    auto ship = getComponent<ShipControl>();
    const VesselHandling handling = ship ? ship->handling() : VesselHandling();
    // Laying the ferry against the berth's face is free; driving into it is a crash like any other.
    if (name == SceneNames::kNamePort && !(impactSpeed() > handling.gentleLanding)) return;
    if (!(CrashTimer <= 0)) return;  // cooling down; a timer that is not a number also ignores
    skipper::Log::info(name);
    CrashTimer = handling.crashCooldown;
    crush += 1;
    throwSpray();
    if (crush == 2) {
        SoundPlay(SceneNames::kShipPunch2);
    } else if (crush < kCrashLimit) {
        SoundPlay(SceneNames::kShipPunch1);
    } else {
        SoundPlay(SceneNames::kShipPunch1);
        SoundPlay(SceneNames::kShipPunch2);
        levelController()->LoseBecause(Brev::GameManager::kLostFerryCrashes);
    }
}

void WinColl::throwSpray() {
    auto spray = getComponent<skipper::Spray>();
    if (!spray) return;
    const glm::vec3 at = skipper::Physics::contactPoint();
    // Harder knocks throw more; a glancing touch at a crawl still shows a little white water.
    const float speed = carRG ? carRG->speed() : 0.0f;
    const float strength = std::isfinite(speed) ? std::clamp(0.35f + speed / 6.0f, 0.35f, 1.0f) : 0.35f;
    spray->burst(at, transform().position() - at, strength);
}

void WinColl::SoundPlay(std::string s) { Scene::find(s)->getComponent<skipper::AudioSource>()->play(); }

void WinColl::Continue() { resume(); }

void WinColl::AmazonCont() {
    // The price is taken only with a continue that went through.
    skipper::PreferenceTransaction paid;
    if (PreferenceStore::getInt(ProgressKeys::kMoney) < kContinuePrice) return;
    resume();
    // Read again: the price comes off what the store holds now.
    PreferenceStore::setInt(ProgressKeys::kMoney, PreferenceStore::getInt(ProgressKeys::kMoney) - kContinuePrice);
}

void WinColl::resume() {
    skipper::Time::setTimeScale(1);
    levelController()->popupLose->setActive(false);
    Scene::find(SceneNames::kFerry)->getComponent<WinColl>()->crush = 0;
    chaseCamera->setEnabled(true);
    // Before the first docking no car has been driven: there is none to reset, and stopping here
    // would let the paid continue resume without taking its price.
    if (!NowCar) return;
    NowCar->crush = 0;
    NowCar->OnaBoard();
}

void WinColl::StopTimerV() {
    StopTimer = 3;
    StopTimerText->setEnabled(false);
}

SKIPPER_TYPE(WinColl, "WinColl") {
    type.base<skipper::Behaviour>();
    type.field("prichal", &WinColl::prichal);
    type.field("forST", &WinColl::forST);
    type.field("strelka", &WinColl::strelka);
    type.field("crush", &WinColl::crush);
    type.field("CrashBack", &WinColl::CrashBack);
    type.field("CrushText", &WinColl::CrushText);
    type.field("carRG", &WinColl::carRG);
    type.field("StopTimer", &WinColl::StopTimer);
    type.field("StopTimerText", &WinColl::StopTimerText);
    type.field("WinCount", &WinColl::WinCount);
    type.field("Winpercent", &WinColl::Winpercent);
    type.field("EnterWinZOne", &WinColl::EnterWinZOne);
    type.field("Accur", &WinColl::Accur);
    type.field("Timertuwin", &WinColl::Timertuwin);
    type.field("GameMenu", &WinColl::GameMenu);
    type.field("Cars", &WinColl::Cars);
    type.field("carControllers", &WinColl::carControllers);
    type.field("RumpelControl", &WinColl::RumpelControl);
    type.field("WheelControl", &WinColl::WheelControl);
    type.field("LVL", &WinColl::LVL);
    type.field("prichalil", &WinColl::prichalil);
    type.field("chaseCamera", &WinColl::chaseCamera);
    type.field("Gaz", &WinColl::Gaz);
    type.field("Brake", &WinColl::Brake);
    type.field("Wheel", &WinColl::Wheel);
    type.field("CrashTimer", &WinColl::CrashTimer);
    type.field("LeftMark", &WinColl::LeftMark);
    type.field("RightMark", &WinColl::RightMark);
    type.field("CenterMark", &WinColl::CenterMark);
    type.field("FrontMark", &WinColl::FrontMark);
    type.field("BackMark", &WinColl::BackMark);
    type.field("win", &WinColl::win);
    type.field("NowCar", &WinColl::NowCar);
    type.field("FerrysDots", &WinColl::FerrysDots);
    type.field("FrontFerryDots", &WinColl::FrontFerryDots);
    type.field("BackFerryDots", &WinColl::BackFerryDots);
    type.field("FrontFeryyLastUsed", &WinColl::FrontFeryyLastUsed);
    type.op("SoundPlay", &WinColl::SoundPlay);
    type.op("Continue", &WinColl::Continue);
    type.op("AmazonCont", &WinColl::AmazonCont);
    type.op("StopTimerV", &WinColl::StopTimerV);
}
