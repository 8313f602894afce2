#pragma once
// Runs the engine headless for a test: a fresh world, a store in a temporary folder, the log
// captured, the random source seeded, and scripted input.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"

namespace skipper::test {

class World {
public:
    explicit World(uint32_t seed = 12345);
    ~World();
    World(const World&) = delete;

    // Runs frames with a chosen unscaled delta.
    void step(int frames = 1, float dt = 1.0f / 60.0f);
    void stepSeconds(float seconds, float dt = 1.0f / 60.0f);
    // Loads a scene now (registered in code or a scene file by name).
    void load(const std::string& scene);

    ScriptedInput& input() { return input_; }
    void press(Key k) { input_.press(k); }

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& log() const { return log_; }
    bool logged(std::string_view fragment) const { return countLogged(fragment) > 0; }
    int countLogged(std::string_view fragment) const;
    int countLevel(LogLevel level) const;
    void clearLog() { log_.clear(); }

    const std::filesystem::path& dir() const { return dir_; }
    // Closes and reopens the store from its file, as a restart of the game would.
    void reopenStore();

private:
    ScriptedInput input_;
    std::vector<Line> log_;
    int sink_ = 0;
    std::filesystem::path dir_;
};

}  // namespace skipper::test
