/*
 * Reports a loss, with the car-in-water reason, whenever a collider whose owner has the cars' tag
 * enters; other colliders are ignored.
 */
#include "game/cargo/WaterFail.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/levelflow/GameManager.h"
#include "game/vocabulary/SceneNames.h"

void WaterFail::onTriggerEnter(skipper::Collider& other) {
    if (other.owner().compareTag(SceneNames::kTagCars)) GM->LoseBecause(Brev::GameManager::kLostCarInWater);
}

SKIPPER_TYPE(WaterFail, "WaterFail") {
    type.base<skipper::Behaviour>();
    type.field("GM", &WaterFail::GM);
}
