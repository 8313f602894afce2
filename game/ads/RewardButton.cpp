#include "game/ads/RewardButton.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/ads/AdController.h"

namespace Packages::Advertisements {

// A button gone by the time the video ends (its scene was left) hears nothing.
void RewardButton::ShowRewardedVideo() {
    AdController::ShowRewardedAd([self = skipper::Handle<RewardButton>(this)](skipper::ShowResult result) {
        if (self) self->Result(result);
    });
}

void RewardButton::Result(skipper::ShowResult result) {
    if (result == skipper::ShowResult::Finished) onSuccess.invoke(this);
}

}  // namespace Packages::Advertisements

SKIPPER_TYPE(Packages::Advertisements::RewardButton, "Packages::Advertisements::RewardButton") {
    using Packages::Advertisements::RewardButton;
    type.base<skipper::Behaviour>();
    type.field("onSuccess", &RewardButton::onSuccess);
    type.op("ShowRewardedVideo", &RewardButton::ShowRewardedVideo);
}
