/*
 * Copies radius, end-to-end height and axis index into a plain shape as they stand; nothing is
 * clamped here, because Collider::shapeProblem reads the result and reports out-of-range values.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/reflect/TypeRegistry.h"

namespace skipper {

Collider::Shape CapsuleCollider::shape() const {
    Shape s;
    s.kind = Shape::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = direction;
    return s;
}

}  // namespace skipper

SKIPPER_TYPE(skipper::CapsuleCollider, "CapsuleCollider") {
    using skipper::CapsuleCollider;
    type.base<skipper::Collider>();
    type.field("radius", &CapsuleCollider::radius);
    type.field("height", &CapsuleCollider::height);
    type.field("direction", &CapsuleCollider::direction);
}
