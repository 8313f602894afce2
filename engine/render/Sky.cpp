#include "engine/render/Sky.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(skipper::Sky, "Sky") {
    using skipper::Sky;
    type.base<skipper::Behaviour>();
    type.field("top", &Sky::top);
    type.field("horizon", &Sky::horizon);
    type.field("sunGlow", &Sky::sunGlow);
    type.field("fogStart", &Sky::fogStart);
    type.field("fogEnd", &Sky::fogEnd);
    type.field("gradeTint", &Sky::gradeTint);
    type.field("gradeContrast", &Sky::gradeContrast);
}
