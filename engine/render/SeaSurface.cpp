#include "engine/render/SeaSurface.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(skipper::SeaSurface, "SeaSurface") {
    using skipper::SeaSurface;
    type.base<skipper::Behaviour>();
    type.field("deepColor", &SeaSurface::deepColor);
    type.field("shallowColor", &SeaSurface::shallowColor);
    type.field("waveHeight", &SeaSurface::waveHeight);
    type.field("waveLength", &SeaSurface::waveLength);
    type.field("extent", &SeaSurface::extent);
}
