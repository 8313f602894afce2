#pragma once
// A water volume: a car entering it loses the level. The car catches the same plunge itself, so
// one plunge may lose twice; the second loss repeats the first.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Brev {
class GameManager;
}

class WaterFail : public skipper::Behaviour {
public:
    skipper::Handle<Brev::GameManager> GM;

    void onTriggerEnter(skipper::Collider& other) override;
};
