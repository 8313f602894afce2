/*
 * Sets the engine's process-wide state to a known start for a test and takes it down afterwards,
 * so two Worlds must not overlap. Frames, scene loads and store reopening then act on that shared
 * state, while log lines collect in the World itself.
 */
#include "support/World.h"
#include "engine/core/Screen.h"

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"

namespace skipper::test {

World::World(uint32_t seed) {
    Engine::reset();
    Input::reset();
    Screen::set(1280, 720, 0);
    Application::resetQuit();
    Random::seed(seed);
    sink_ = Log::addSink([this](LogLevel level, std::string_view line) { log_.push_back({level, std::string(line)}); });
    char tmpl[] = "/tmp/skipper-test-XXXXXX";
    dir_ = mkdtemp(tmpl);
    PreferenceStore::open((dir_ / "prefs.sqlite3").string());
    Engine::addSubsystem(&input_);
}

// Resets the engine while the input, store and log sink are still in place. The sink captures
// this, so it must go before log_ does; the folder goes after the store closes.
World::~World() {
    Engine::reset();
    Engine::removeSubsystem(&input_);
    PreferenceStore::close();
    Log::removeSink(sink_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void World::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Engine::frame(dt);
}

// Rounds to the nearest whole frame: 0.51 s at 0.02 s a frame is 25.5, so 26 frames run.
void World::stepSeconds(float seconds, float dt) { step(int(seconds / dt + 0.5f), dt); }

void World::load(const std::string& scene) { SceneManager::loadNow(scene); }

int World::countLogged(std::string_view fragment) const {
    int n = 0;
    for (auto& l : log_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

int World::countLevel(LogLevel level) const {
    int n = 0;
    for (auto& l : log_)
        if (l.level == level) ++n;
    return n;
}

void World::reopenStore() {
    PreferenceStore::close();
    PreferenceStore::open((dir_ / "prefs.sqlite3").string());
}

}  // namespace skipper::test
