/*
 * Draws a small test panel with one button for an interstitial and one for a rewarded video, and
 * keeps the list of notification boxes it makes. Expired boxes leave that list by themselves, and
 * the panel renumbers the rest so that they close up.
 */
#include "game/ads/TemplateUsage.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Gui.h"
#include "game/ads/AdController.h"
#include "game/ads/AdvertisementsNotification.h"

namespace Packages::Advertisements {

using skipper::Gui;

void TemplateUsage::onGui() {
    Gui::box({10, 10, 160, 90}, "Advertisement");
    if (Gui::button({20, 40, 145, 20}, "Show ADS")) {
        AdController::ShowAd();
        // ShowAd reports nothing back, so the box appears even when no advert was due or ready.
        CreateNotification("Simple ADS Viedo");
    }
    if (Gui::button({20, 70, 145, 20}, "Show Rewarded Video")) rewardButton->ShowRewardedVideo();
    // With three boxes listed, losing row 0 turns the old rows 1 and 2 into 0 and 1.
    for (size_t i = 0; i < notifications.size(); ++i) notifications[i]->idNotification = int(i);
}

void TemplateUsage::CreateNotification(std::string notificationInfo) {
    auto object = skipper::SceneObject::create("Notification");
    auto notification = object->addComponent<AdvertisementsNotification>();
    notification->notificationInfo = std::move(notificationInfo);
    notification->templateUsage = skipper::Handle<TemplateUsage>(this);
    notification->lifeTime = 10;
    // Read before the push, so the size is the index the new box will take: 2 when two are already
    // listed.
    notification->idNotification = int(notifications.size());
    notifications.push_back(notification);
}

}  // namespace Packages::Advertisements

SKIPPER_TYPE(Packages::Advertisements::TemplateUsage, "Packages::Advertisements::TemplateUsage") {
    using Packages::Advertisements::TemplateUsage;
    type.base<skipper::Behaviour>();
    type.field("rewardButton", &TemplateUsage::rewardButton);
    type.op("CreateNotification", &TemplateUsage::CreateNotification);
}
