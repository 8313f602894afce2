#pragma once
// At a berth: the first end of the ferry (its bow or stern mark) to reach this trigger decides
// whether the cars come aboard over the bow or over the stern (WinColl::FrontFeryy). The other end
// arriving later changes nothing until one of them has left again.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class WinColl;

class CheckFerryHelper : public skipper::Behaviour {
public:
    std::string NAME_FARRY_FRONT = "FrontMark";
    std::string NAME_FARRY_BACK = "BackMark";
    skipper::Handle<WinColl> winColl;
    bool firstArrival = false;

    void onStart() override;
    void onTriggerEnter(skipper::Collider& other) override;
    void onTriggerExit(skipper::Collider& other) override;
};
