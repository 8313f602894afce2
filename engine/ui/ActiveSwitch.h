#pragma once
// Lets a bound UI event show or hide an object: a button's click calls SetActive on the
// ActiveSwitch of a panel (the panel may be inactive; bound calls reach it all the same).
#include "engine/core/Component.h"

namespace skipper {

class ActiveSwitch : public Component {
public:
    void SetActive(bool on);
};

}  // namespace skipper
