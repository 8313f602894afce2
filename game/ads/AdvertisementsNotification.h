#pragma once
// One notification box of the test panel: opaque until its last second, then fading out on scaled
// time (it does not age while a level is frozen), then gone. Its row is its place in the panel's list.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Packages::Advertisements {

class TemplateUsage;

class AdvertisementsNotification : public skipper::Behaviour {
public:
    skipper::Handle<TemplateUsage> templateUsage;  // the panel that made it
    std::string notificationInfo;                  // the text in the box
    float lifeTime = 1;                            // seconds left
    int idNotification = 0;                        // its place in the panel's list

    void onGui() override;
};

}  // namespace Packages::Advertisements
