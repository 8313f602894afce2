#pragma once
// A picture by name ("wheel", "star", "buttonBlue"): the renderer draws each name procedurally.
// An empty name is no picture: the element draws its color only.
#include <string>

namespace skipper {

struct Picture {
    std::string name;

    bool empty() const { return name.empty(); }
    bool operator==(const Picture&) const = default;
};

}  // namespace skipper
