/*
 * Turns a tap into a request for a rewarded video and fires the success event when the result is
 * Finished. The frame update polls readiness to dim the parent's image, and it also takes down the
 * message that a tap puts up when no video is ready.
 */
#include "game/ads/RewardButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/services/AdsSdk.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdController.h"

namespace Packages::Advertisements {

// A button gone by the time the video ends (its scene was left) hears nothing.
void RewardButton::ShowRewardedVideo() {
    // Not ready: the request would do nothing at all; the player is told why instead.
    if (!skipper::AdsSdk::isReady(AdController::RewardedVideoAd())) {
        if (waitingText) {
            waitingText->text = kNoVideo;
            sayingLeft_ = kNoVideoSeconds;
        }
        return;
    }
    AdController::ShowRewardedAd([self = skipper::Handle<RewardButton>(this)](skipper::ShowResult result) {
        if (self) self->Result(result);
    });
}

void RewardButton::Result(skipper::ShowResult result) {
    if (result == skipper::ShowResult::Finished) onSuccess.invoke(this);
}

void RewardButton::onFrame() {
    const bool waiting = !skipper::AdsSdk::isReady(AdController::RewardedVideoAd());
    // The image is written only when readiness changes. A button whose video is ready from the
    // start keeps the alpha it came with.
    if (waiting != dimmed_) {
        dimmed_ = waiting;
        if (auto parent = owner().parent())
            if (auto image = parent->getComponent<skipper::UiImage>()) image->color.a = waiting ? 0.55f : 1.0f;
    }
    if (sayingLeft_ > 0) {
        // Unscaled time lets the message run out even while the game's own time is frozen.
        sayingLeft_ -= skipper::Time::unscaledDeltaTime();
        // Clears the message after its 3 seconds or as soon as a video is ready, but only if the
        // text still reads kNoVideo, so words put there by other code stay.
        if ((sayingLeft_ <= 0 || !waiting) && waitingText && waitingText->text == kNoVideo) {
            waitingText->text = "";
            sayingLeft_ = 0;
        }
    }
}

}  // namespace Packages::Advertisements

SKIPPER_TYPE(Packages::Advertisements::RewardButton, "Packages::Advertisements::RewardButton") {
    using Packages::Advertisements::RewardButton;
    type.base<skipper::Behaviour>();
    type.field("onSuccess", &RewardButton::onSuccess);
    type.field("waitingText", &RewardButton::waitingText);
    type.op("ShowRewardedVideo", &RewardButton::ShowRewardedVideo);
}
