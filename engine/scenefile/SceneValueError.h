#pragma once
// Thrown by field codecs for a value they cannot read; the loader adds the file, line, object and field.
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace skipper {

// A value as an error message quotes it: compact JSON, cut to about 40 characters.
std::string shownValue(const nlohmann::json& value);

// Numbers as scene files may hold them; anything else is a SceneValueError saying what was expected.
// A whole number from lo to hi (the JSON must be an integer).
long long wholeValue(const nlohmann::json& value, long long lo, long long hi);
// A finite number that fits a float.
float floatValue(const nlohmann::json& value);
// A SceneValueError: "expected WANTED, found VALUE".
[[noreturn]] void wrongKind(const char* wanted, const nlohmann::json& value);
// Exactly n such numbers in an array; `what` names the form in the error ("[x, y, z]").
std::vector<float> numberList(const nlohmann::json& value, size_t n, const char* what);

class SceneValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace skipper
