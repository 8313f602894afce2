#pragma once
#include <exception>
#include <stdexcept>
#include <string>

namespace Packages::LifetimeManagement {

// What comes out of a lifetime callback that threw: says which callback, and carries the
// original exception nested (std::rethrow_if_nested gets it back).
class CallbackError : public std::runtime_error, public std::nested_exception {
public:
    // Call from inside the handler of the original exception.
    explicit CallbackError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Packages::LifetimeManagement
