#pragma once
// What the runtime needs of the machine it runs on: a window and devices, or nothing (headless).
#include <memory>
#include <string>

namespace skipper {

class ScriptedInput;
struct RuntimeOptions;

class Platform {
public:
    virtual ~Platform() = default;
    // Where input scripts put their events.
    virtual ScriptedInput& scriptInput() = 0;
    // Handles window events; false once the player closed the window.
    virtual bool pumpEvents() = 0;
    // The unscaled delta of the next frame: measured with a window, fixed headless.
    virtual float frameDelta() = 0;
    // The delta scripts count frames with.
    virtual float nominalDelta() const = 0;
    // A PNG of the last frame; headless there is no picture and the log says so. Throws
    // std::runtime_error naming the path and the cause when the picture cannot be written.
    virtual void screenshot(const std::string& path) = 0;

    static std::unique_ptr<Platform> headless(const RuntimeOptions& options);
    // A window with GL, sound and SDL input. Throws std::runtime_error when there is no display.
    static std::unique_ptr<Platform> window(const RuntimeOptions& options);
};

}  // namespace skipper
