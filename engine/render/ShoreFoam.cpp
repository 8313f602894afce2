#include "engine/render/ShoreFoam.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(skipper::ShoreFoam, "ShoreFoam") {
    using skipper::ShoreFoam;
    type.base<skipper::Behaviour>();
    type.field("size", &ShoreFoam::size);
    type.field("offset", &ShoreFoam::offset);
    type.field("width", &ShoreFoam::width);
    type.field("strength", &ShoreFoam::strength);
}
