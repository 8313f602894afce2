#pragma once
// The game's window: SDL2 with an OpenGL ES 3.0 context (desktop GL 3.3 core only when the driver
// offers no ES), high-DPI aware. Events are not read here; the SDL input backend does that.
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace skipper {

class SdlGlWindow {
public:
    struct Options {
        std::string title = "Skipper";
        int width = 1280;  // window size in screen coordinates
        int height = 720;
        bool fullscreen = false;  // the desktop's resolution
        bool resizable = true;
        bool highDpi = true;  // drawable in device pixels on retina-like screens
        bool vsync = true;
        bool hidden = false;         // for tests: a context without showing a window
        bool desktopGlOnly = false;  // skip ES and take the desktop fallback (to check that path)
        bool depth = true;           // a depth buffer of the window's own (see WindowPlatform)
    };

    // Throws std::runtime_error with SDL's reason when there is no display or no context.
    explicit SdlGlWindow(const Options& options);
    ~SdlGlWindow();
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;

    bool isGles() const;
    int glMajor() const;
    int glMinor() const;
    // The first line for shaders on this context: "#version 300 es" or "#version 330 core".
    const char* glslVersion() const;
    // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)" and the like, for the log.
    std::string glDescription() const;

    // True when the driver took the setting (swap intervals are a request).
    bool setVsync(bool on);
    bool vsync() const;
    void setFullscreen(bool on);
    bool fullscreen() const;
    void setTitle(const std::string& title);

    glm::ivec2 windowSize() const;    // screen coordinates (what the mouse reports)
    glm::ivec2 drawableSize() const;  // pixels of the back buffer
    // Drawable pixels per window coordinate: 1 on most desktops, 2 on retina-like screens.
    float pixelScale() const;
    // Dots per inch of the window's display, or 0 when the system does not say.
    float displayDpi() const;

    void makeCurrent();
    void swap();

    // For the GUI and input backends inside the engine: SDL_Window* and SDL_GLContext.
    void* sdlWindow() const;
    void* glContext() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace skipper
