/*
 * Converts JSON values to C++ numbers, checking kind and range before each conversion, and throws
 * SceneValueError with the offending value quoted through shownValue.
 */
#include "engine/scenefile/SceneValueError.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

namespace skipper {

std::string shownValue(const nlohmann::json& j) {
    std::string s = j.dump();
    // 40 characters are shown whole; 41 or more become 37 and three dots, 40 again.
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

long long wholeValue(const nlohmann::json& j, long long lo, long long hi) {
    // The kind is what counts, not the value: 3.0 is stored as a float and is refused.
    if (!j.is_number_integer()) throw SceneValueError("expected a whole number, found " + shownValue(j));
    // Unsigned values above the signed range would wrap to negative ones.
    const bool huge = j.is_number_unsigned() && j.get<unsigned long long>() > (unsigned long long)LLONG_MAX;
    const long long v = huge ? LLONG_MAX : j.get<long long>();
    if (huge || v < lo || v > hi)
        throw SceneValueError("the number " + shownValue(j) + " is out of range (" + std::to_string(lo) + " to " +
                              std::to_string(hi) + ")");
    return v;
}

float floatValue(const nlohmann::json& j) {
    if (!j.is_number()) throw SceneValueError("expected a number, found " + shownValue(j));
    const double d = j.get<double>();
    // Tested while still a double, because converting a value beyond float's range is undefined.
    // 1e39 is refused here.
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
        throw SceneValueError("the number " + shownValue(j) + " is out of range for a float");
    return float(d);
}

void wrongKind(const char* wanted, const nlohmann::json& j) {
    throw SceneValueError(std::string("expected ") + wanted + ", found " + shownValue(j));
}

std::vector<float> numberList(const nlohmann::json& j, size_t n, const char* what) {
    if (!j.is_array() || j.size() != n) wrongKind(what, j);
    std::vector<float> v;
    for (auto& e : j) {
        // Quotes the whole list, so the message shows the form that was expected beside what was
        // found.
        if (!e.is_number()) wrongKind(what, j);
        v.push_back(floatValue(e));
    }
    return v;
}

}  // namespace skipper
