#pragma once
// Draws the UI over the 3D view through Dear ImGui: first the canvas (images with their pictures,
// colors and fill, raw images, texts, buttons tinted by state), then the immediate-mode GUI's
// commands (boxes, buttons, textures), each turned by the GUI matrix it was drawn with. ImGui is
// only the drawing layer here: input reaches the UI through the engine's own Input.
//
// Text is set in DejaVu Sans (Debian's fonts-dejavu-core), baked at several sizes so every size is
// drawn from one close to it; without the font, ImGui's built-in one stands in. Text may carry
// <color=...>...</color> markup; other tags (<b>, <i>, <size>) are dropped.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace skipper {

struct CanvasDrawItem;
struct GuiDrawCommand;
class UiFontAtlas;

class UiPainter {
public:
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Needs the window's GL context current; `glslVersion` is its first shader line
    // ("#version 300 es"). `fontPath` empty: ImGui's built-in font.
    explicit UiPainter(const char* glslVersion, const std::string& fontPath = kFontPath);
    // With fonts baked beforehand (on another thread, say).
    UiPainter(const char* glslVersion, std::unique_ptr<UiFontAtlas> fonts);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Draws into the bound window framebuffer of `drawable` pixels, each picture and texture with
    // the device texture its `shown` names (Renderer::resolveUiTextures fills them in).
    void paint(glm::ivec2 drawable, float dt, const std::vector<CanvasDrawItem>& canvas,
               const std::vector<GuiDrawCommand>& gui);

    // "DejaVu Sans" or "ImGui's built-in font".
    const std::string& fontName() const;
    // Vertices of the last paint, for the benchmark.
    int lastVertexCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace skipper
