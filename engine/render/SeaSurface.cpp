/*
 * Keeps the renderer's knowledge of this water in step with the component: enabling adds it,
 * disabling or destroying removes it.
 */
#include "engine/render/SeaSurface.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"

namespace skipper {

// An object disabled before it is destroyed comes through remove twice, so remove has to accept
// one already gone.
SeaSurface::~SeaSurface() { Renderer::instance().remove(this); }
void SeaSurface::onEnable() { Renderer::instance().add(this); }
void SeaSurface::onDisable() { Renderer::instance().remove(this); }

}  // namespace skipper

SKIPPER_TYPE(skipper::SeaSurface, "SeaSurface") {
    using skipper::SeaSurface;
    type.base<skipper::Behaviour>();
    type.field("deepColor", &SeaSurface::deepColor);
    type.field("shallowColor", &SeaSurface::shallowColor);
    type.field("waveHeight", &SeaSurface::waveHeight);
    type.field("waveLength", &SeaSurface::waveLength);
    type.field("extent", &SeaSurface::extent);
}
