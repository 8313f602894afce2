/*
 * Packs the full extents into a plain shape tagged Box, and registers the type and its size for
 * reflection.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/reflect/TypeRegistry.h"

namespace skipper {

Collider::Shape BoxCollider::shape() const {
    Shape s;
    s.kind = Shape::Box;
    s.size = size;
    return s;
}

}  // namespace skipper

SKIPPER_TYPE(skipper::BoxCollider, "BoxCollider") {
    type.base<skipper::Collider>();
    type.field("size", &skipper::BoxCollider::size);
}
