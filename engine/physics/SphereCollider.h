/*
 * A sphere collider sized by one radius, 0.5 by default.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace skipper {

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    Shape shape() const override;
};

}  // namespace skipper
