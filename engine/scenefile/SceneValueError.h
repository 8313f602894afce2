#pragma once
// Thrown by field codecs for a value they cannot read; the loader adds the file, line, object and field.
#include <stdexcept>

namespace skipper {

class SceneValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace skipper
