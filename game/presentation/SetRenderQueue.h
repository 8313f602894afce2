#pragma once
// Fixes the drawing order of its renderer's materials once at start. The materials are shared, so
// every object drawn with them follows.
#include <vector>

#include "engine/core/Behaviour.h"

class SetRenderQueue : public skipper::Behaviour {
public:
    int queue = 1;            // the first material's order
    std::vector<int> queues;  // by material index; overrides `queue` for the first

    void onStart() override;
};
