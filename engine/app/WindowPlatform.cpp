#include "engine/app/WindowPlatform.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <optional>
#include <stdexcept>

#include <SDL.h>

#include "engine/app/RuntimeOptions.h"
#include "engine/app/SdlGlWindow.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Worker.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/UiFontAtlas.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Gui.h"

namespace skipper {

namespace {
using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void flushStore(const char* why) {
    try {
        PreferenceStore::flush();
    } catch (const std::exception& e) {
        Log::warning(std::string("could not save progress ") + why + ": " + e.what());
    }
}
}  // namespace

struct WindowPlatform::Impl final : Subsystem {
    std::string_view place() const override { return "platform"; }
    ScriptedInput script;
    std::unique_ptr<SdlGlWindow> window;
    GlRenderDevice* gl = nullptr;  // owned by the Renderer while it is installed
    std::unique_ptr<UiPainter> painter;
    std::unique_ptr<SdlInput> input;
    bool profiling = false;
    bool uiPainted = true;
    FrameTimes times;
    bool started = false;
    std::optional<float> fixedDelta;  // --dt: every frame lasts this long, however long it took
    Clock::time_point last;
    Clock::time_point opening = Clock::now();
    bool shown = false;

    void updateScreen() {
        const glm::ivec2 d = window->drawableSize();
        if (d.x <= 0 || d.y <= 0) return;  // minimised: keep the last size
        Screen::set(d.x, d.y, window->displayDpi());
        input->setGeometry(window->pixelScale(), d);
    }

    // What the UI shows goes one way: the canvas and the GUI list it, the renderer names the
    // textures it is shown with, the painter draws it.
    void paintUi() {
        const glm::ivec2 d = window->drawableSize();
        std::vector<CanvasDrawItem> canvas = CanvasSystem::instance().drawItems();
        std::vector<GuiDrawCommand> gui = Gui::commands();
        Renderer::instance().resolveUiTextures(canvas, gui);
        painter->paint(d, Time::unscaledDeltaTime(), canvas, gui);
    }

    void present() override {
        const auto t0 = Clock::now();
        if (uiPainted) paintUi();
        if (profiling) GlContext::finish();
        const auto t1 = Clock::now();
        window->swap();
        const auto t2 = Clock::now();
        times = {Renderer::instance().lastDrawSeconds(), seconds(t0, t1), seconds(t1, t2)};
        if (!shown) {
            // Start-up time as the player sees it; the start-up bench waits for this line.
            shown = true;
            Log::info("first frame shown " + std::to_string(int(std::lround(seconds(opening, t2) * 1e3))) +
                      " ms after the window was asked for");
            // Only now: loading SDL_mixer and its libraries on the opening's thread holds the
            // loader's lock for 10-15 ms, which the first frame's GL calls wait on as they are
            // looked up.
            AudioSystem::openDeviceBeside();
        }
    }
};

WindowPlatform::WindowPlatform(const RuntimeOptions& options, bool hidden) : impl_(std::make_unique<Impl>()) {
    Impl& p = *impl_;
    if (options.fixedDelta) p.fixedDelta = options.dt;
    SdlGlWindow::Options w;
    w.width = options.windowWidth;
    w.height = options.windowHeight;
    w.fullscreen = options.fullscreen;
    w.vsync = options.vsync;
    w.hidden = hidden;
    w.depth = long(w.width) * w.height <= kLargestWindowWithDepth || Renderer::instance().renderScale() >= 1.0f;
    // The UI's font atlas needs no GL context: it is baked on another thread while the window
    // opens (slow on a software renderer), or here when no thread can be had.
    std::future<std::unique_ptr<UiFontAtlas>> fonts;
    if (UiFontAtlas::canBakeOnAnotherThread())
        fonts = std::async(kOffThread, [] { return std::make_unique<UiFontAtlas>(UiPainter::kFontPath); });
    p.window = std::make_unique<SdlGlWindow>(w);
    // Without a display SDL falls back to drawing off screen; a player would see nothing, so a
    // shown window needs a real display unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!hidden && driver && std::string(driver) == "offscreen" && !(asked && std::string(asked) == "offscreen")) {
        p.window.reset();
        throw std::runtime_error("no display to show a window on (SDL found only its offscreen driver)");
    }

    Renderer& renderer = Renderer::instance();
    auto device = std::make_unique<GlRenderDevice>();
    p.gl = device.get();
    renderer.setDevice(std::move(device));
    try {
        auto atlas = fonts.valid() ? fonts.get() : std::make_unique<UiFontAtlas>(UiPainter::kFontPath);
        p.painter = std::make_unique<UiPainter>(p.window->glslVersion(), std::move(atlas));
    } catch (...) {
        renderer.setDevice(nullptr);
        throw;
    }
    p.input = std::make_unique<SdlInput>(p.script, SdlInput::Handlers{
                                                       [&p] { p.updateScreen(); },
                                                       [] { flushStore("when the window lost focus"); },
                                                   });
    p.updateScreen();
    Engine::addSubsystem(p.input.get());
    Engine::addSubsystem(&p);

    Application::setUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::warning("could not open " + url + ": " + SDL_GetError());
        return false;
    });
    Log::info("window " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) + ", " +
              p.window->glDescription() + ", vsync " + (p.window->vsync() ? "on" : "off") + ", UI font " +
              p.painter->fontName() + ", sound opening after the first frame");
}

WindowPlatform::~WindowPlatform() {
    Impl& p = *impl_;
    Engine::removeSubsystem(&p);
    Engine::removeSubsystem(p.input.get());
    Application::setUrlOpener(nullptr);
    AudioSystem::closeDevice();
    Renderer::instance().setAfterDraw(nullptr);
    // GL things go while the context is current, before the window.
    p.window->makeCurrent();
    p.painter.reset();
    Renderer::instance().setDevice(nullptr);
    p.input.reset();
    p.window.reset();
}

ScriptedInput& WindowPlatform::scriptInput() { return impl_->script; }

bool WindowPlatform::pumpEvents() {
    const bool open = impl_->input->pump();
    if (!open) flushStore("when the window closed");
    return open;
}

float WindowPlatform::frameDelta() {
    if (impl_->fixedDelta) return *impl_->fixedDelta;
    const auto now = Clock::now();
    if (!impl_->started) {
        impl_->started = true;
        impl_->last = now;
        return nominalDelta();
    }
    const float dt = float(seconds(impl_->last, now));
    impl_->last = now;
    return dt;
}

float WindowPlatform::nominalDelta() const { return impl_->fixedDelta.value_or(1.0f / 60.0f); }

Image WindowPlatform::capture() {
    Impl& p = *impl_;
    p.window->makeCurrent();
    Renderer::instance().drawFrame();
    p.paintUi();
    return p.gl->readPixels(0);
}

void WindowPlatform::screenshot(const std::string& path) {
    Screenshot::writePng(path, capture());
    Log::info("screenshot " + path);
}

SdlGlWindow& WindowPlatform::window() { return *impl_->window; }
GlRenderDevice& WindowPlatform::device() { return *impl_->gl; }
UiPainter& WindowPlatform::painter() { return *impl_->painter; }

void WindowPlatform::setProfiling(bool on) {
    impl_->profiling = on;
    Renderer::instance().setAfterDraw(on ? std::function<void()>([] { GlContext::finish(); }) : nullptr);
}

const WindowPlatform::FrameTimes& WindowPlatform::lastFrameTimes() const { return impl_->times; }

void WindowPlatform::setUiPainted(bool on) { impl_->uiPainted = on; }

std::unique_ptr<Platform> Platform::window(const RuntimeOptions& options) {
    return std::make_unique<WindowPlatform>(options);
}

}  // namespace skipper
