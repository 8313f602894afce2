#include "engine/app/SdlGlWindow.h"

#include <cstdlib>
#include <stdexcept>

#include <SDL.h>

#include "engine/render/GlContext.h"

namespace skipper {

struct SdlGlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = true;
    int major = 0, minor = 0;
    bool vsync = false;
    bool videoInitialised = false;

    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

void requestContext(bool gles, bool depth) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
    // No stencil: nothing draws with one, and beside one llvmpipe clears the depth the slow way,
    // keeping the stencil (about a fifth of an empty 2400 x 1080 frame, BM_LevelFrameParts).
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

SdlGlWindow::SdlGlWindow(const Options& options) : impl_(std::make_unique<Impl>()) {
    if (options.width <= 0 || options.height <= 0)
        throw std::invalid_argument("SdlGlWindow: size " + std::to_string(options.width) + "x" +
                                    std::to_string(options.height) + " is not positive");
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The game takes no typed text, so X's input method needs no table of compose sequences:
    // reading the locale's (thousands of lines, a character at a time) was about 13 ms of the
    // start-up. Only while SDL opens the display, and only where the player named no table.
    const bool composeNamed = std::getenv("XCOMPOSEFILE") != nullptr;
    if (!composeNamed) setenv("XCOMPOSEFILE", "/dev/null", 0);
    const int videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!composeNamed) unsetenv("XCOMPOSEFILE");
#else
    const int videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO);
#endif
    if (videoStarted != 0) throw std::runtime_error(std::string("SdlGlWindow: no video (") + SDL_GetError() + ")");
    impl_->videoInitialised = true;

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // ES 3.0 first: it is the dialect the shaders are written in and what phones have.
    std::string esFailure;
#ifdef __EMSCRIPTEN__
    constexpr bool kTries[] = {true};  // WebGL 2 is ES 3.0; the browser has no desktop GL
#else
    constexpr bool kTries[] = {true, false};
#endif
    for (bool gles : kTries) {
        if (gles && options.desktopGlOnly) continue;
        requestContext(gles, options.depth);
        impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         options.width, options.height, flags);
        if (impl_->window) impl_->context = SDL_GL_CreateContext(impl_->window);
        if (impl_->context) {
            impl_->gles = gles;
            break;
        }
        const std::string reason = SDL_GetError();
        if (impl_->window) {
            SDL_DestroyWindow(impl_->window);
            impl_->window = nullptr;
        }
        if (gles)
            esFailure = reason;
        else
            throw std::runtime_error("SdlGlWindow: no OpenGL ES 3.0 context (" + esFailure +
                                     ") and no OpenGL 3.3 core context (" + reason + ")");
    }
    if (!impl_->context) throw std::runtime_error("SdlGlWindow: no OpenGL ES 3.0 context (" + esFailure + ")");
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // What the driver really made (it may give a newer version than asked).
    const GlContext::Version made = GlContext::version();
    impl_->gles = made.gles;
    impl_->major = made.major;
    impl_->minor = made.minor;
    setVsync(options.vsync);
}

SdlGlWindow::~SdlGlWindow() = default;

bool SdlGlWindow::isGles() const { return impl_->gles; }
int SdlGlWindow::glMajor() const { return impl_->major; }
int SdlGlWindow::glMinor() const { return impl_->minor; }

const char* SdlGlWindow::glslVersion() const { return impl_->gles ? "#version 300 es" : "#version 330 core"; }

std::string SdlGlWindow::glDescription() const { return GlContext::description(); }

bool SdlGlWindow::setVsync(bool on) {
    // Adaptive sync first (tears only when late), then plain.
    bool ok = on ? (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0) : SDL_GL_SetSwapInterval(0) == 0;
    impl_->vsync = SDL_GL_GetSwapInterval() != 0;
    return ok;
}

bool SdlGlWindow::vsync() const { return impl_->vsync; }

void SdlGlWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        throw std::runtime_error(std::string("SdlGlWindow: cannot change full screen (") + SDL_GetError() + ")");
}

bool SdlGlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlGlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

glm::ivec2 SdlGlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {w, h};
}

glm::ivec2 SdlGlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

float SdlGlWindow::pixelScale() const {
    const glm::ivec2 window = windowSize();
    return window.x > 0 ? float(drawableSize().x) / float(window.x) : 1.0f;
}

float SdlGlWindow::displayDpi() const {
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    float dpi = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return 0.0f;
    return dpi;
}

void SdlGlWindow::makeCurrent() { SDL_GL_MakeCurrent(impl_->window, impl_->context); }

void SdlGlWindow::swap() { SDL_GL_SwapWindow(impl_->window); }

void* SdlGlWindow::sdlWindow() const { return impl_->window; }
void* SdlGlWindow::glContext() const { return impl_->context; }

}  // namespace skipper
