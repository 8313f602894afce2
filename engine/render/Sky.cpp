/*
 * Puts the sky forward to the renderer while enabled, withdraws it on disable or destruction, and
 * registers its settings as named fields.
 */
#include "engine/render/Sky.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"

namespace skipper {

Sky::~Sky() { Renderer::instance().remove(this); }
void Sky::onEnable() { Renderer::instance().add(this); }
void Sky::onDisable() { Renderer::instance().remove(this); }

}  // namespace skipper

SKIPPER_TYPE(skipper::Sky, "Sky") {
    using skipper::Sky;
    type.base<skipper::Behaviour>();
    // The string is the field's name in the registry, separate from the member's, so renaming one
    // leaves the other.
    type.field("top", &Sky::top);
    type.field("horizon", &Sky::horizon);
    type.field("sunGlow", &Sky::sunGlow);
    type.field("fogStart", &Sky::fogStart);
    type.field("fogEnd", &Sky::fogEnd);
    type.field("gradeTint", &Sky::gradeTint);
    type.field("gradeContrast", &Sky::gradeContrast);
}
