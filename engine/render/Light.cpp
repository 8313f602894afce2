/*
 * Keeps the renderer's list of lights in step with which ones are enabled. The destructor removes
 * the light again, so Renderer::remove must accept one already gone.
 */
#include "engine/render/Light.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"

namespace skipper {

Light::~Light() { Renderer::instance().remove(this); }
void Light::onEnable() { Renderer::instance().add(this); }
void Light::onDisable() { Renderer::instance().remove(this); }

}  // namespace skipper

SKIPPER_TYPE(skipper::Light, "Light") {
    using skipper::Light;
    type.base<skipper::Behaviour>();
    type.field("color", &Light::color);
    type.field("intensity", &Light::intensity);
    type.field("ambient", &Light::ambient);
}
