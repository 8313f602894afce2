#pragma once
// The advertising configuration, set in the scene: the advert service's game id per store.
#include <string>

#include "engine/core/Component.h"

namespace Packages::Advertisements {

class AdInfo : public skipper::Component {
public:
    std::string GooglePlayID;  // passed to the advert service at initialisation
    std::string AppStoreID;    // the other store's id; never read
};

}  // namespace Packages::Advertisements
