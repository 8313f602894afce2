#include "game/ads/AdController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/services/AdsSdk.h"
#include "game/ads/AdManager.h"
#include "game/framework/UpdatableExtensions.h"

namespace Packages::Advertisements {

using skipper::AdsSdk;
using TimeManagement::UpdatableExtensions;

std::string AdController::StoreId() { return AdManager::GetStoreId(); }

void AdController::ShowAd() { Instance()->ShowAdInternal(); }

void AdController::ShowRewardedAd(ResultCallback callback) { Instance()->ShowRewardedAdInternal(std::move(callback)); }

skipper::Handle<AdController> AdController::Instance() {
    if (instance) return instance;
    if (auto found = skipper::Scene::findObjectOfType<AdController>()) {
        instance = found;
        return instance;
    }
    auto object = skipper::SceneObject::create("AdController");
    instance = object->addComponent<AdController>();
    return instance;
}

void AdController::Construct() {
    instance = skipper::Scene::findObjectOfType<AdController>();
    LifetimeBehaviour::Construct();
    if (instance && instance.get() != this) skipper::SceneObject::destroy(object());
}

// Without a game id (no AdManager, or one without adInfo) this stops after the survival mark: the
// service stays uninitialised and cooldown stays 0.
void AdController::Initialize() {
    LifetimeBehaviour::Initialize();
    owner().markSurvivesSceneLoads();
    AdsSdk::initialize(StoreId(), TestMode());
    cooldown = 90;
    coveredSeen_ = AdsSdk::coveredSeconds();
}

void AdController::onEnable() {
    UpdatableExtensions::EnableUpdates(this);
    isAvalible = false;
}

void AdController::onDisable() { UpdatableExtensions::DisableUpdates(this); }

void AdController::OnUpdate() {
    // Real time, the time an advert covered the screen included: the game's clocks stood still
    // then, and without it every interval after the first ran an advert's length late.
    const double covered = AdsSdk::coveredSeconds();
    const float whileCovered = float(covered - coveredSeen_);
    coveredSeen_ = covered;
    if (isAvalible) return;
    cooldown += skipper::Time::unscaledDeltaTime() + whileCovered;
    if (cooldown >= float(cooldownTime)) {
        isAvalible = true;
        ShowAdInternal();
    }
}

void AdController::ShowAdInternal() {
    if (!AdsSdk::isReady(VideoAd()) || !isAvalible) return;
    cooldown = 0;
    const skipper::PlacementContent content = AdsSdk::getPlacementContent(VideoAd());
    const bool showAd = content.showAd;
    skipper::Log::info("SHOW INTERVAL!!!!!!!!!!!!!!!");
    if (showAd) AdsSdk::show(content);
    isAvalible = false;
}

void AdController::ShowRewardedAdInternal(ResultCallback callback) {
    if (!AdsSdk::isReady(RewardedVideoAd())) return;
    cachedCallback = std::move(callback);
    skipper::ShowAdCallbacks callbacks;
    callbacks.finishCallback = [self = skipper::Handle<AdController>(this)](ShowResult result) {
        self->HandleShowResult(result);
    };
    const skipper::PlacementContent content = AdsSdk::getPlacementContent(RewardedVideoAd());
    if (!content.showAd) return;
    AdsSdk::show(content, callbacks);
}

// The requester is taken out before it is called, so a requester that fails, or that asks for the
// next video from inside its callback, never leaves a stale requester behind for a later result.
void AdController::HandleShowResult(ShowResult result) {
    if (result == ShowResult::Failed)
        skipper::Log::error("Video failed to show");
    else if (result == ShowResult::Skipped)
        skipper::Log::warning("The player skipped the video - DO NOT REWARD!");
    ResultCallback requester = std::move(cachedCallback);
    cachedCallback = nullptr;
    if (requester) requester(result);
}

void AdController::CheckTimer() {
    if (cooldown > 75) cooldown = 75;
}

void AdController::OnisAvalible(bool value) { isAvalible = value; }

void AdController::ShowInternal() {
    const skipper::PlacementContent content = AdsSdk::getPlacementContent(VideoAd());
    if (content.showAd) AdsSdk::show(content);
}

}  // namespace Packages::Advertisements

SKIPPER_TYPE(Packages::Advertisements::AdController, "Packages::Advertisements::AdController") {
    using Packages::Advertisements::AdController;
    type.base<Packages::LifetimeManagement::LifetimeBehaviour>();
    type.interfaces<Packages::TimeManagement::IUpdatable>();
    type.field("cooldown", &AdController::cooldown);
    type.field("cooldownTime", &AdController::cooldownTime);
    type.op("CheckTimer", &AdController::CheckTimer);
    type.op("OnisAvalible", &AdController::OnisAvalible);
    type.op("ShowInternal", &AdController::ShowInternal);
}
