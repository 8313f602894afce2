// libFuzzer target: any bytes as a scene file, read through the scene reader's public API as if it
// lay in the scenes folder (so its includes and prefabs reach the shipped files). The reader must
// either refuse it with SceneLoadError or build it; a built scene runs a few headless frames, so
// what its behaviours do once started (and a few physics steps) is reached too.
// Anything else is a finding: a crash, another exception, a sanitizer report, a hang, a blow-up.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/app/EngineStartup.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/scenefile/SceneFile.h"
#include "game/startup/RegisterGame.h"

namespace {
// Enough for every start-up hook, the first routine steps and several physics steps.
constexpr int kFrames = 4;

std::string sourceName() {
    const char* scenes = std::getenv("SKIPPER_SCENES_DIR");
    return std::string(scenes && *scenes ? scenes : SKIPPER_SOURCE_DIR "/scenes") + "/fuzz-input.json";
}
}  // namespace

// A scene may use any type the game has, as the game's own scenes do.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    skipper::registerEngine();
    registerGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string name = sourceName();
    const std::string text(reinterpret_cast<const char*>(data), size);
    skipper::Engine::reset();
    skipper::Input::reset();
    try {
        skipper::SceneFile::addText(text, name);
        for (int frame = 0; frame < kFrames; ++frame) skipper::Engine::frame(1.0f / 60.0f);
    } catch (const skipper::SceneLoadError&) {
        // refused with a message: the expected outcome for most inputs
    }
    skipper::Engine::reset();
    return 0;
}
