/*
 * Announces the foam band to the renderer while the component is enabled and publishes its
 * settings to the type registry.
 */
#include "engine/render/ShoreFoam.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"

namespace skipper {

// Covers an object destroyed while still enabled; the renderer would otherwise keep a pointer to
// freed memory.
ShoreFoam::~ShoreFoam() { Renderer::instance().remove(this); }
void ShoreFoam::onEnable() { Renderer::instance().add(this); }
void ShoreFoam::onDisable() { Renderer::instance().remove(this); }

}  // namespace skipper

SKIPPER_TYPE(skipper::ShoreFoam, "ShoreFoam") {
    using skipper::ShoreFoam;
    type.base<skipper::Behaviour>();
    type.field("size", &ShoreFoam::size);
    type.field("offset", &ShoreFoam::offset);
    type.field("width", &ShoreFoam::width);
    type.field("strength", &ShoreFoam::strength);
}
