#pragma once
// What the painter shows a picture or texture with: the device texture (0: none, so the color
// alone), whether its rows start at the bottom (a render target's, turned round when shown), and a
// picture's nine-slice border with its size, in the picture's pixels. The UI hands its draw list
// on with these empty; the renderer fills them in just before painting.
#include <cstdint>

namespace skipper {

struct ResolvedTexture {
    uint32_t id = 0;
    bool bottomUp = false;
    int border = 0;  // 0: stretched whole
    int width = 0, height = 0;
};

}  // namespace skipper
