#pragma once
// Drives the advert service for the whole run: initialises it with the game id of AdManager,
// counts real time (it keeps counting while a level is frozen), shows an interstitial whenever the
// interval has run out and one is ready, and shows a rewarded video on request, handing the result
// to the requester. It grants nothing itself.
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/services/ShowResult.h"
#include "game/framework/IUpdatable.h"
#include "game/framework/LifetimeBehaviour.h"

namespace Packages::Advertisements {

class AdController : public LifetimeManagement::LifetimeBehaviour, public virtual TimeManagement::IUpdatable {
public:
    using ShowResult = skipper::ShowResult;
    using ResultCallback = std::function<void(ShowResult)>;

    static std::string VideoAd() { return "video"; }
    static std::string RewardedVideoAd() { return "rewardedVideo"; }
    static bool TestMode() { return false; }
    static std::string StoreId();

    // An interstitial is due: the interval has run out and it has not been shown yet.
    static inline bool isAvalible = false;
    float cooldown = 0;    // real seconds since the last interstitial; 90 at initialisation
    int cooldownTime = 0;  // seconds between interstitials, set in the scene

    // The due interstitial, through the controller in use.
    static void ShowAd();
    // The callback hears once how the video ended, unless none was ready (then never).
    static void ShowRewardedAd(ResultCallback callback);
    // The stored controller while it lives, else the first in the loaded scenes, else a new object
    // "AdController" carrying a new one.
    static skipper::Handle<AdController> Instance();

    void CheckTimer();
    void OnisAvalible(bool value);
    // The interstitial at once, without the readiness test or the interval.
    void ShowInternal();

    void onEnable() override;
    void onDisable() override;
    void OnUpdate() override;

protected:
    void Construct() override;
    void Initialize() override;

private:
    void ShowAdInternal();
    void ShowRewardedAdInternal(ResultCallback callback);
    void HandleShowResult(ShowResult result);

    static inline skipper::Handle<AdController> instance;
    ResultCallback cachedCallback;  // the requester of the rewarded video in progress
    double coveredSeen_ = 0;        // AdsSdk::coveredSeconds() at the last count
};

}  // namespace Packages::Advertisements
