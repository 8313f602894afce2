#include "engine/input/RegisterInput.h"
#include "engine/input/SuspendedTouches.h"

namespace skipper {

void registerInput() {
    // From the start: a touch that goes down before anything else reads input is still seen.
    SuspendedTouches::instance();
}

}  // namespace skipper
