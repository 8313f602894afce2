#pragma once
// Where the advert service gets its adverts: the offline house adverts, or a scripted stand-in.
// Providers never call game code themselves: they report through `done`, and the service hands
// the result on, on the main thread, once nothing covers the screen.
#include <functional>
#include <string>

#include "engine/services/ShowResult.h"

namespace skipper {

class AdsProvider {
public:
    using Done = std::function<void(ShowResult)>;

    virtual ~AdsProvider() = default;
    virtual const char* name() const = 0;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady(const std::string& placementId) const = 0;
    // Shows the placement's advert; `started` when it begins, `done` exactly once when it ends.
    virtual void show(const std::string& placementId, std::function<void()> started, Done done) = 0;
    // Once per frame with the real delta, also while the game is suspended.
    virtual void frame(float realDelta) {}
    // An advert covers the screen (the game is suspended meanwhile).
    virtual bool coversScreen() const { return false; }
    // Draws what covers the screen with the immediate-mode GUI, over everything else.
    virtual void drawCover() {}
};

}  // namespace skipper
