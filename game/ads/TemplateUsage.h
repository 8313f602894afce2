#pragma once
// A small test panel of the advertising layer, drawn with the immediate-mode GUI: two buttons that
// ask for an interstitial and a rewarded video, and short-lived notification boxes beside them.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/ads/RewardButton.h"

namespace Packages::Advertisements {

class AdvertisementsNotification;

class TemplateUsage : public skipper::Behaviour {
public:
    skipper::Handle<RewardButton> rewardButton;                              // set in the scene
    std::vector<skipper::Handle<AdvertisementsNotification>> notifications;  // alive, oldest first

    void onGui() override;
    void CreateNotification(std::string notificationInfo);
};

}  // namespace Packages::Advertisements
