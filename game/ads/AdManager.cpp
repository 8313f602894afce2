/*
 * Finds or makes the advert manager and reads the game id through it. Instance stores a handle on
 * first use and returns it while the manager lives; Construct compares each new copy with that
 * handle, and Initialize keeps the survivor across scene loads.
 */
#include "game/ads/AdManager.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/ads/AndroidPermissions.h"

namespace Packages::Advertisements {

skipper::Handle<AdManager> AdManager::Instance() {
    if (instance) return instance;
    if (auto found = skipper::Scene::findObjectOfType<AdManager>()) {
        instance = found;
        return instance;
    }
    auto object = skipper::SceneObject::create("AdManager");
    instance = object->addComponent<AdManager>();
    return instance;
}

std::string AdManager::GetStoreId() { return Instance()->adInfo->GooglePlayID; }

// Construction does not store the instance: only Instance does.
void AdManager::Construct() {
    LifetimeBehaviour::Construct();
    // While no handle is stored, or its manager is gone, no copy is dropped here.
    if (instance && instance.get() != this) {
        skipper::SceneObject::destroy(object());
        // Leaves before the request below, so a duplicate does not ask for the permission again.
        return;
    }
    AndroidPermissions::RequestPermission(AndroidPermissions::STORAGE_PERMISSION);
}

void AdManager::Initialize() {
    LifetimeBehaviour::Initialize();
    owner().markSurvivesSceneLoads();
}

}  // namespace Packages::Advertisements

SKIPPER_TYPE(Packages::Advertisements::AdManager, "Packages::Advertisements::AdManager") {
    using Packages::Advertisements::AdManager;
    type.base<Packages::LifetimeManagement::LifetimeBehaviour>();
    type.field("adInfo", &AdManager::adInfo);
}
