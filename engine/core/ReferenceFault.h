#pragma once
#include <stdexcept>

namespace skipper {

// Thrown when game code uses a reference whose target is missing or gone, or an index outside a table.
class ReferenceFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace skipper
