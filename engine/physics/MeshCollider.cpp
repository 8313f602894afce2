/*
 * Describes the collider as a convex hull that borrows its points by pointer, so the shape must
 * not outlive the collider.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/reflect/TypeRegistry.h"

namespace skipper {

Collider::Shape MeshCollider::shape() const {
    Shape s;
    s.kind = Shape::ConvexHull;
    s.points = &points;
    return s;
}

}  // namespace skipper

SKIPPER_TYPE(skipper::MeshCollider, "MeshCollider") {
    type.base<skipper::Collider>();
    type.field("points", &skipper::MeshCollider::points);
}
