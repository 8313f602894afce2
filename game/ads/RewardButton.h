#pragma once
// Connects a UI button to a rewarded video: the button asks for one, and only a video watched to
// the end fires onSuccess, whose listeners the scene sets. That event is how a reward reaches the
// game; the button grants nothing itself.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/services/ShowResult.h"
#include "engine/ui/SceneEvent.h"

namespace skipper {
class Text;
}

namespace Packages::Advertisements {

class RewardButton : public skipper::Behaviour {
public:
    skipper::SceneEvent onSuccess;  // fired once for each rewarded video finished
    // Where the button says that no video is ready when it is tapped (optional); while none is
    // ready the button it sits on (its parent's image) is dimmed, as waiting.
    skipper::Handle<skipper::Text> waitingText;
    static constexpr char kNoVideo[] = "No video right now, try again in a moment";
    static constexpr float kNoVideoSeconds = 3.0f;

    void ShowRewardedVideo();
    void Result(skipper::ShowResult result);

    void onFrame() override;

private:
    float sayingLeft_ = 0;
    bool dimmed_ = false;
};

}  // namespace Packages::Advertisements
