#pragma once
// What a placement holds at the moment it is asked: a showable advert, or nothing to show (the
// placement is unknown, or its advert has not loaded yet).
#include <functional>
#include <string>

#include "engine/services/ShowResult.h"

namespace skipper {

struct PlacementContent {
    std::string placementId;
    bool showAd = false;  // a showable advert; AdsSdk::show ignores anything else
};

// Both optional. They are called on the main thread, from a later frame than the show.
struct ShowAdCallbacks {
    std::function<void(ShowResult)> finishCallback;
    std::function<void()> startCallback;
};

}  // namespace skipper
