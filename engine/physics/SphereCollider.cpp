/*
 * Describes the collider as a sphere from its radius alone, copied into the shape, so later
 * changes need a new shape.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/reflect/TypeRegistry.h"

namespace skipper {

Collider::Shape SphereCollider::shape() const {
    Shape s;
    s.kind = Shape::Sphere;
    s.radius = radius;
    return s;
}

}  // namespace skipper

SKIPPER_TYPE(skipper::SphereCollider, "SphereCollider") {
    type.base<skipper::Collider>();
    type.field("radius", &skipper::SphereCollider::radius);
}
