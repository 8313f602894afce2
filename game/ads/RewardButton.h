#pragma once
// Connects a UI button to a rewarded video: the button asks for one, and only a video watched to
// the end fires onSuccess, whose listeners the scene sets. That event is how a reward reaches the
// game; the button grants nothing itself.
#include "engine/core/Behaviour.h"
#include "engine/services/ShowResult.h"
#include "engine/ui/SceneEvent.h"

namespace Packages::Advertisements {

class RewardButton : public skipper::Behaviour {
public:
    skipper::SceneEvent onSuccess;  // fired once for each rewarded video finished

    void ShowRewardedVideo();
    void Result(skipper::ShowResult result);
};

}  // namespace Packages::Advertisements
