#pragma once
// An advert provider for tests and scripts: never ready, or ready as soon as it is initialised and
// ending every show with one chosen result on the next frame. Nothing covers the screen.
#include <vector>

#include "engine/services/AdsProvider.h"

namespace skipper {

class ScriptedAds final : public AdsProvider {
public:
    enum class Mode { NeverReady, Finish, Skip, Fail };

    explicit ScriptedAds(Mode mode) : mode_(mode) {}

    const char* name() const override;
    void initialize(const std::string& gameId, bool testMode) override { initialized_ = true; }
    bool isReady(const std::string& placementId) const override { return initialized_ && mode_ != Mode::NeverReady; }
    void show(const std::string& placementId, std::function<void()> started, Done done) override;
    void frame(float realDelta) override;

private:
    Mode mode_;
    bool initialized_ = false;
    std::vector<Done> ending_;  // shows that end on the next frame
};

}  // namespace skipper
