#pragma once
// Stands in for the main menu until the real one lands: its start button goes straight into the
// level scene and writes nothing to the progress store.
#include "engine/core/Behaviour.h"

namespace Brev {

class MenuStandIn : public skipper::Behaviour {
public:
    // Bound to the start button.
    void BtnStart();
};

}  // namespace Brev
