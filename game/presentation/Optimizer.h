#pragma once
// Switches the objects of one tag off when they are far from this object and on again when they
// come near, visiting a few of them per frame in turn.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

class Optimizer : public skipper::Behaviour {
public:
    bool on = false;
    float sqrDist = 0;  // the switching distance, squared
    int steps = 0;      // objects visited per frame
    std::string gtag;

    void onStart() override;
    void onFrame() override;

private:
    int x = 0;  // the index visited last
    std::vector<skipper::Handle<skipper::SceneObject>> g;
    std::vector<skipper::Handle<skipper::Transform>> trg;
    skipper::Handle<skipper::Transform> tr;
};
