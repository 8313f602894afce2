#pragma once
// Destroys its object once its lifetime (scaled time) has run out.
#include "engine/core/Behaviour.h"

namespace Brev {

class Destroyer : public skipper::Behaviour {
public:
    float life = 1;  // seconds left

    void onFrame() override;
};

}  // namespace Brev
