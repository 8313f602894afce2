#pragma once
// The foam a moving hull leaves on the sea: a trail behind it and a wave at the bow, both growing
// with the hull's speed over the water (measured from its object's movement each frame). No foam
// below `minSpeed`; full foam from `fullSpeed`. A thin band of `restFoam` stays along the waterline
// at any speed, so the gap between hull and quay reads when docking. Drawn on the high graphics
// setting only.
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

namespace skipper {

class Wake : public Behaviour {
public:
    float length = 40.0f;  // of the hull, along the object's +z
    float beam = 12.0f;
    float minSpeed = 3.0f;  // metres a second
    float fullSpeed = 18.0f;
    float restFoam = 0.45f;  // 0 none .. 1 full

    // 0 at or below minSpeed, rising smoothly to 1 at fullSpeed.
    static float foamFor(float speed, float minSpeed, float fullSpeed);
    float speed() const { return speed_; }
    float strength() const { return foamFor(speed_, minSpeed, fullSpeed); }
    // Going stern first: the trail then leaves the bow and the stern pushes the wave.
    bool astern() const { return along_ < 0.0f; }

    ~Wake() override;
    void onEnable() override;
    void onDisable() override;
    void onLateFrame() override;

private:
    glm::vec3 last_{0.0f};
    bool hasLast_ = false;
    float speed_ = 0.0f;
    float along_ = 0.0f;  // eased speed along the heading, negative astern
};

}  // namespace skipper
