#pragma once
#include "engine/physics/Collider.h"

namespace skipper {

class BoxCollider final : public Collider {
public:
    glm::vec3 size{1};  // full extents along the object's axes

    Shape shape() const override;
};

}  // namespace skipper
