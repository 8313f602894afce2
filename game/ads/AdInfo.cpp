/*
 * Describes the advert configuration component to the type registry, so that a scene can set its
 * two ids by name.
 */
#include "game/ads/AdInfo.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(Packages::Advertisements::AdInfo, "Packages::Advertisements::AdInfo") {
    using Packages::Advertisements::AdInfo;
    type.base<skipper::Component>();
    type.field("GooglePlayID", &AdInfo::GooglePlayID);
    type.field("AppStoreID", &AdInfo::AppStoreID);
}
