#pragma once
// The game's level in a window of its own, for the window benches: vsync off, progress kept in
// memory, no sound device, the log silent; engine, window and store torn down when it goes (on
// low at full scale, so the next bench starts from the defaults). `error` says why the level does
// not run, if it does not.
#include <chrono>
#include <memory>
#include <string>

#include "engine/app/WindowPlatform.h"

namespace skipper {

class LevelWindow {
public:
    LevelWindow(int width, int height);
    ~LevelWindow();
    LevelWindow(const LevelWindow&) = delete;
    LevelWindow& operator=(const LevelWindow&) = delete;

    // One frame as the game runs it: input, then the engine's frame.
    void frame();
    // Seconds that `frames` calls of `one` take.
    template <class F>
    static double timed(int frames, F&& one) {
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) one();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    std::unique_ptr<WindowPlatform> platform;
    std::string error;

private:
    int quiet_ = 0;
};

}  // namespace skipper
