#pragma once
// The follow camera: trails its target at a fixed height and a fixed downward tilt, its heading
// following the target's with a damped lag. The camera button steps through three views: far, very
// far, and a close view that rides almost rigidly on a point of the ferry.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

class SmoothFollowC : public skipper::Behaviour {
public:
    float anglefixed = 0;  // pitch, degrees; positive looks down
    float yfixed = 0;      // world height
    skipper::Handle<skipper::Transform> target;
    skipper::Handle<skipper::Transform> target1;  // views 0 and 1: the ferry
    skipper::Handle<skipper::Transform> target2;  // view 2: a point on the ferry
    float distance = 10;
    float rotationDamping = 3;  // per second

    // Bound to the camera button: the next view, shown at once.
    void CamSelect();
    // One follow step: heading toward the target's, then behind it and looking at it.
    void camcontrol();

    void onStart() override;
    void onFrame() override;
    void onLateFrame() override;

private:
    skipper::Handle<skipper::Transform> myTr;
    int indexCam = 0;
};
