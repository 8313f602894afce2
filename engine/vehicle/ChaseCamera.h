#pragma once
// Each late frame moves its own object smoothly to stand `distance` behind and `height` above
// its target (behind along the target's heading) and turns it to look at the target. A new target
// is a cut: the camera stands behind it at once (a glide from one car to the next swung the view
// round through the shore behind the camera).
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace skipper {

class ChaseCamera final : public Behaviour {
public:
    Handle<Transform> target;
    float distance = 6.0f;
    float height = 3.0f;
    float heightDamping = 2.0f;    // per second: how fast the height follows
    float rotationDamping = 3.0f;  // per second: how fast the heading follows
    float positionDamping = 8.0f;  // per second: how fast the camera closes in on its place

    // Puts the camera at its place at once.
    void snap();

    void onLateFrame() override;

private:
    void follow(float dt);
    float heading_ = 0;  // degrees, lags the target's heading
    bool placed_ = false;
    const Transform* followed_ = nullptr;  // the target of the last frame
};

}  // namespace skipper
