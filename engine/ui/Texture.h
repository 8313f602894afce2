#pragma once
// What a RawImage or a GUI texture shows: a named picture from the scene, or an off-screen image
// made at run time (a render target of the render device; not written to scene files).
#include <cstdint>
#include <string>

namespace skipper {

struct Texture {
    std::string name;
    uint32_t renderTarget = 0;  // 0: none

    bool empty() const { return name.empty() && renderTarget == 0; }
    bool operator==(const Texture&) const = default;
};

}  // namespace skipper
