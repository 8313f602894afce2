#pragma once
// The platform of a game in a window: an SDL window with OpenGL ES 3.0 (see SdlGlWindow), the GL
// render device put in the Renderer, the UI drawn through ImGui after the 3D view, SDL input,
// SDL_mixer sound (silent if no device opens), web addresses opened through SDL, and a measured
// frame delta (or a fixed one, --dt). Platform::window() makes one; tests make one directly to reach its parts.
//
// One frame in the window: SDL input at the input step, the Renderer's cameras at the render
// step, then at the present step the canvas and the GUI over them, and the swap.
#include <memory>
#include <string>

#include "engine/app/Platform.h"
#include "engine/render/Image.h"

namespace skipper {

class GlRenderDevice;
class SdlGlWindow;
class UiPainter;
struct RuntimeOptions;

class WindowPlatform final : public Platform {
public:
    // A window larger than this whose 3D starts below full scale gets no depth buffer of its own:
    // the 3D is drawn into the scaled buffer's (GlWindowScale), and the window's would be 10 MB
    // that nothing uses at 2400 x 1080. Drawn at full scale later, its 3D goes through one
    // off-screen buffer and a copy until the next start.
    static constexpr long kLargestWindowWithDepth = 1920L * 1080L;

    // Where the last frame's time went, in seconds. The 3D and UI parts are only exact while
    // profiling (otherwise the GPU may still be busy with them when the clock stops).
    struct FrameTimes {
        double draw3d = 0;   // the cameras
        double ui = 0;       // canvas and GUI
        double present = 0;  // the swap (waiting for the display when vsync is on)
    };

    // Throws std::runtime_error when there is no display or no usable GL. `hidden` makes the
    // window without showing it (tests); a hidden one may also be drawn off screen where there is
    // no display at all.
    explicit WindowPlatform(const RuntimeOptions& options, bool hidden = false);
    ~WindowPlatform() override;

    ScriptedInput& scriptInput() override;
    bool pumpEvents() override;
    float frameDelta() override;
    float nominalDelta() const override;
    // Draws the current state once more (3D, canvas, GUI) and writes it as PNG. A failure to
    // write is logged.
    void screenshot(const std::string& path) override;

    // The picture of the current state, drawn now, top row first.
    Image capture();

    SdlGlWindow& window();
    GlRenderDevice& device();
    UiPainter& painter();

    // Waits for the GPU after the 3D and after the UI, so lastFrameTimes() says where the time went.
    void setProfiling(bool on);
    const FrameTimes& lastFrameTimes() const;
    // Off: the present step swaps without painting the UI (the window bench's 3D-alone figure).
    void setUiPainted(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace skipper
