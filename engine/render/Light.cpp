#include "engine/render/Light.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(skipper::Light, "Light") {
    using skipper::Light;
    type.base<skipper::Behaviour>();
    type.field("color", &Light::color);
    type.field("intensity", &Light::intensity);
    type.field("ambient", &Light::ambient);
}
