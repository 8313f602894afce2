#pragma once
#include "engine/physics/Collider.h"

namespace skipper {

// A capsule along one of the object's axes; a height below twice the radius makes it a sphere.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // 0 x, 1 y, 2 z

    Shape shape() const override;
};

}  // namespace skipper
