#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace skipper {

// The convex hull of a set of points in the object's own axes (at least four, not all in a plane).
class MeshCollider final : public Collider {
public:
    std::vector<glm::vec3> points;

    Shape shape() const override;
};

}  // namespace skipper
