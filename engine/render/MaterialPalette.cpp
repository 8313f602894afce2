/*
 * Registers the component's material list with the type registry, under its base type Component.
 */
#include "engine/render/MaterialPalette.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"

SKIPPER_TYPE(skipper::MaterialPalette, "MaterialPalette") {
    type.base<skipper::Component>();
    type.field("materials", &skipper::MaterialPalette::materials);
}
