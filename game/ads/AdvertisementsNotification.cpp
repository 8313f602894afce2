/*
 * Draws one notification box, ages it and removes it when its time is up. The panel keeps the list
 * of boxes and sets each row number, while the box itself strikes its entry from that list.
 */
#include "game/ads/AdvertisementsNotification.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Gui.h"
#include "game/ads/TemplateUsage.h"

namespace Packages::Advertisements {

using skipper::Gui;

void AdvertisementsNotification::onGui() {
    lifeTime -= skipper::Time::deltaTime();
    // The cap holds alpha at 1 until the last second: 4 seconds left give 1, 0.3 seconds give 0.3.
    const skipper::Color fading{1, 1, 1, std::min(lifeTime, 1.0f)};
    Gui::setBackgroundColor(fading);
    Gui::setColor(fading);
    Gui::box({180, float(idNotification * 35 + 10), 160, 25}, notificationInfo);
    if (lifeTime <= 0) {
        // Leaves the list before the object is destroyed, because the panel goes through every
        // listed box when it renumbers the rows.
        std::erase(templateUsage->notifications, skipper::Handle<AdvertisementsNotification>(this));
        skipper::SceneObject::destroy(object());
    }
}

}  // namespace Packages::Advertisements

SKIPPER_TYPE(Packages::Advertisements::AdvertisementsNotification,
             "Packages::Advertisements::AdvertisementsNotification") {
    using Packages::Advertisements::AdvertisementsNotification;
    type.base<skipper::Behaviour>();
    type.field("templateUsage", &AdvertisementsNotification::templateUsage);
    type.field("notificationInfo", &AdvertisementsNotification::notificationInfo);
    type.field("lifeTime", &AdvertisementsNotification::lifeTime);
    type.field("idNotification", &AdvertisementsNotification::idNotification);
}
