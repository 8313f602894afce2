#pragma once
// The window's 3D views at a render scale on the GL device: an off-screen color and depth buffer
// of the scaled size that the views draw into instead of the window, spread over the window with
// linear filtering when the frame's views are done (the UI then goes on top at full size). Made
// when a scale below 1 first asks for it, made again when the size changes, freed at scale 1 -
// unless the window has no depth buffer of its own (a large one, SdlGlWindow): then the views
// draw into it at full size too and it is copied to the window as it is.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace skipper {

class GlWindowScale {
public:
    // Needs the context current. `header`: the dialect's first shader lines.
    explicit GlWindowScale(std::string header);
    ~GlWindowScale();
    GlWindowScale(const GlWindowScale&) = delete;
    GlWindowScale& operator=(const GlWindowScale&) = delete;

    // The framebuffer the window's views draw into this frame: the off-screen one when `view` is
    // smaller than `window` or the window has no depth, else 0 (the window itself, and the
    // off-screen one is let go).
    uint32_t begin(glm::ivec2 view, glm::ivec2 window);
    // Spreads the off-screen picture over the window, if this frame drew into one; leaves the
    // window's framebuffer bound.
    void finish();
    // Whether the window was made with a depth buffer of its own.
    bool windowHasDepth() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace skipper
