#pragma once
// Holds the advertising configuration and lives for the whole run. When it is first constructed it
// asks for the storage-read permission (the answer is not used); a second copy that arrives with a
// reloaded scene destroys itself.
#include <string>

#include "engine/core/Handle.h"
#include "game/ads/AdInfo.h"
#include "game/framework/LifetimeBehaviour.h"

namespace Packages::Advertisements {

class AdManager : public LifetimeManagement::LifetimeBehaviour {
public:
    skipper::Handle<AdInfo> adInfo;  // set in the scene; must not be empty

    // The stored manager while it lives, else the first in the loaded scenes, else a new object
    // "AdManager" carrying a new one.
    static skipper::Handle<AdManager> Instance();
    // The game id of the configuration; fails when there is no configuration.
    static std::string GetStoreId();

protected:
    void Construct() override;
    void Initialize() override;

private:
    static inline skipper::Handle<AdManager> instance;
};

}  // namespace Packages::Advertisements
