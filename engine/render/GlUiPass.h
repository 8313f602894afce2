#pragma once
// Draws Dear ImGui's draw lists with the engine's own GL program, buffers and font texture. It
// sets every state it needs and reads none back (in a browser each read waits for the GPU
// process), and leaves GL as the 3D passes expect it: no blending, no scissor, no VAO bound.
// Used by UiPainter only; the GL headers stay in the .cpp.
#include <cstdint>
#include <memory>
#include <string>

struct ImDrawData;

namespace skipper {

class GlUiPass {
public:
    // Needs the GL context current and ImGui's context current with its font atlas built:
    // uploads the atlas and names it as the fonts' texture. `glslVersion` is the context's first
    // shader line ("#version 300 es").
    explicit GlUiPass(const std::string& glslVersion);
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // Into the bound framebuffer, over the whole of data.DisplaySize.
    void draw(const ImDrawData& data);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace skipper
