#pragma once
// Stands in for the main menu until the real one lands: its start button goes straight into the
// level scene. On a fresh progress file "levelCurrent" holds 0, which no level scene can play, so
// then it starts the first level; any stored level is left as it is.
#include "engine/core/Behaviour.h"

namespace Brev {

class MenuStandIn : public skipper::Behaviour {
public:
    // Bound to the start button.
    void BtnStart();
};

}  // namespace Brev
