#pragma once
// Glides the camera it sits on to a fixed viewpoint (the first of `Ferrys`): position eased on
// real time and moved on game time, orientation blended a fifth of the way each frame. Every press
// starts a new glide, so repeated presses arrive sooner.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

class Looking : public skipper::Behaviour {
public:
    std::vector<skipper::Handle<skipper::Transform>> Ferrys;  // only the first is used

    // Bound to the button that opens the vessel view.
    void CameraGoPosition();

    void onStart() override;

private:
    skipper::Routine PrevView(skipper::Handle<skipper::Transform> currentPos,
                              skipper::Handle<skipper::Transform> targetPos);

    skipper::Handle<skipper::Transform> camera_currentTransform;
    skipper::RoutineHandle glide;
};
