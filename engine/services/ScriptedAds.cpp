/*
 * Holds the finish report of each accepted show until the next frame, then gives them all the one
 * result that the mode fixes.
 */
#include "engine/services/ScriptedAds.h"

namespace skipper {

const char* ScriptedAds::name() const {
    switch (mode_) {
        case Mode::NeverReady: return "none";
        case Mode::Finish: return "finish";
        case Mode::Skip: return "skip";
        case Mode::Fail: return "fail";
    }
    return "scripted";
}

void ScriptedAds::show(const std::string& placementId, std::function<void()> started, Done done) {
    // A refused show reports Failed at once and never starts; in Mode::Fail an initialised
    // provider does start and fails a frame later.
    if (!isReady(placementId)) {
        done(ShowResult::Failed);
        return;
    }
    started();
    ending_.push_back(std::move(done));
}

void ScriptedAds::frame(float) {
    const ShowResult result = mode_ == Mode::Finish ? ShowResult::Finished
                              : mode_ == Mode::Skip ? ShowResult::Skipped
                                                    : ShowResult::Failed;
    auto now = std::move(ending_);
    ending_.clear();
    for (auto& done : now) done(result);
}

}  // namespace skipper
