/*
 * Brings up a window and the "Game" scene over in-memory preferences, and tears them down in the
 * destructor. An exception from either step becomes text in error, so callers check that before
 * calling frame, which uses platform unconditionally.
 */
#include "bench/LevelWindow.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/app/RuntimeOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"

namespace skipper {

LevelWindow::LevelWindow(int width, int height) {
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    quiet_ = Log::addSink([](LogLevel, std::string_view) {});
    PreferenceStore::openInMemory();
    RuntimeOptions o;
    o.windowWidth = width;
    o.windowHeight = height;
    o.vsync = false;
    try {
        platform = std::make_unique<WindowPlatform>(o);
        SceneManager::loadNow("Game");
    } catch (const std::exception& e) {
        error = e.what();
    }
}

LevelWindow::~LevelWindow() {
    Renderer::instance().setQuality(RenderQuality::Low);
    Renderer::instance().setRenderScale(1.0f);
    Engine::reset();
    // May already be null if the window could not be made; reset then does nothing.
    platform.reset();
    PreferenceStore::close();
    Log::removeSink(quiet_);
}

void LevelWindow::frame() {
    platform->pumpEvents();
    Engine::frame(platform->frameDelta());
}

}  // namespace skipper
