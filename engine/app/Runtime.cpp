#include "engine/app/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "engine/app/FrameTimeReadout.h"
#include "engine/app/OutputPaths.h"
#include "engine/app/Platform.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/AdsSdk.h"

namespace skipper {

namespace {
// Messages may carry a file's or a script's bytes: printed with their control characters escaped.
void complain(const std::string& what) {
    Log::flush();  // the log's lines come first, as they happened
    std::fprintf(stderr, "skipper: %s\n", printable(what).c_str());
}

// The frame-time distribution of a --bench-frames run, on standard output.
void printFrameTimes(std::vector<double> seconds) {
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    auto at = [&](double q) { return seconds[std::min(seconds.size() - 1, size_t(q * double(seconds.size())))] * 1e3; };
    std::printf(
        "frame times over %zu frames: median %.2f ms, 95th percentile %.2f ms, 99th percentile %.2f ms "
        "(%.1f fps at the median)\n",
        seconds.size(), at(0.5), at(0.95), at(0.99), 1e3 / at(0.5));
    std::fflush(stdout);
}

struct Sinks {
    int terminal = 0, file = 0;
    ~Sinks() {
        if (terminal) Log::removeSink(terminal);
        if (file) Log::removeSink(file);
    }
};
}  // namespace

int Runtime::run(const RuntimeOptions& options, const std::string& firstScene, const StartUp& startUp,
                 const BeforeFrame& beforeFrame) {
    Sinks sinks;
    sinks.terminal = Log::addTerminalSink(options.verbose ? LogLevel::Info : LogLevel::Warning);
    // Before the log file is opened: it may name the progress file.
    std::string prefsPath = options.prefsPath;
    if (prefsPath.empty()) {
        try {
            prefsPath = PreferenceStore::defaultPath();
        } catch (const std::exception&) {  // said when the store is opened
        }
    }
    const OutputPaths outputs(options, prefsPath);
    if (const std::string clash = outputs.clash(); !clash.empty()) {
        complain(clash);
        return 2;
    }
    if (!options.logFile.empty()) {
        try {
            sinks.file = Log::addFileSink(options.logFile);
        } catch (const std::exception& e) {
            complain(e.what());
            return 2;
        }
    }
    if (options.seed) Random::seed(*options.seed);
    auto ads = AdsSdk::providerNamed(options.ads, options.seed.value_or(1));
    if (!ads) {
        complain("--ads: expected one of " + std::string(AdsSdk::kProviderNames) + ", got \"" + options.ads + "\"");
        return 2;
    }
    AdsSdk::setProvider(std::move(ads));

    std::unique_ptr<Platform> platform;
    // Registered before the script is read, so the script can use it; it refers to this run's
    // platform, so the command it replaced comes back when the run ends.
    struct ScreenshotCommand {
        std::optional<InputScript::Command> previous;
        ~ScreenshotCommand() {
            if (previous)
                InputScript::addCommand("screenshot", std::move(*previous));
            else
                InputScript::removeCommand("screenshot");
        }
    } screenshotCommand{
        InputScript::addCommand("screenshot", {1, 1, [&](const InputScript::Line& l, InputScript::Context&) {
                                                   outputs.checkWritable(l.args[0]);
                                                   platform->screenshot(l.args[0]);
                                                   return 0;
                                               }})};

    std::optional<InputScript> script;
    if (!options.script.empty()) {
        try {
            script = InputScript::fromFile(options.script);
        } catch (const ScriptError& e) {
            complain(e.what());
            return 2;
        }
    }

    try {
        PreferenceStore::open(prefsPath.empty() ? PreferenceStore::defaultPath() : prefsPath);
    } catch (const std::exception& e) {
        complain(e.what());
        return 1;
    }
    struct CloseStore {
        ~CloseStore() { PreferenceStore::close(); }
    } closeStore;
    if (startUp) {
        try {
            startUp();
        } catch (const std::exception& e) {
            complain(e.what());
            return 1;
        }
    }

    try {
        platform = options.headless ? Platform::headless(options) : Platform::window(options);
    } catch (const std::exception& e) {
        complain(std::string(e.what()) + " (run with --headless to play without a window)");
        return 1;
    }

    try {
        if (!options.sceneFile.empty()) {
            SceneManager::loadNow(options.sceneFile, SceneManager::resolveFile(options.sceneFile));
        } else {
            SceneManager::loadNow(options.scene.empty() ? firstScene : options.scene);
        }
    } catch (const SceneLoadError& e) {
        complain(e.what());
        Engine::reset();
        return 2;
    }

    std::optional<FrameTimeReadout> readout;
    if (!options.headless) readout.emplace(options.showFps);
    // --bench-frames: the first second uploads and builds, so the timing starts after it.
    constexpr long kBenchWarmUpFrames = 60;
    std::vector<double> frameSeconds;
    if (options.benchFrames) frameSeconds.reserve(size_t(*options.benchFrames));
    std::optional<std::chrono::steady_clock::time_point> frameStarted;

    int status = 0;
    InputScript::Context ctx{platform->scriptInput(), platform->nominalDelta()};
    std::optional<InputRecorder> recorder;
    if (!options.record.empty()) recorder.emplace(platform->nominalDelta());
    long frames = 0;
    double ran = 0;  // real time of the frames run; game time stands still while an advert covers the screen
    Application::resetQuit();
    while (!Application::quitRequested()) {
        if (script) {
            try {
                script->advance(ctx);
            } catch (const ScriptFailure& e) {
                complain(e.what());
                status = 1;
                break;
            } catch (const ScriptError& e) {
                complain(e.what());
                status = 1;
                break;
            }
            if (script->finished()) break;
        }
        if (options.frames && frames >= *options.frames) break;
        if (options.benchFrames) {
            const auto now = std::chrono::steady_clock::now();
            if (frameStarted && frames > kBenchWarmUpFrames)
                frameSeconds.push_back(std::chrono::duration<double>(now - *frameStarted).count());
            frameStarted = now;
            if (long(frameSeconds.size()) >= *options.benchFrames) break;
        }
        if (options.seconds && ran >= *options.seconds - 1e-9) break;
        if (!platform->pumpEvents()) break;
        if (beforeFrame && !beforeFrame(platform->scriptInput())) break;
        float delta = platform->frameDelta();
        if (ctx.nextDelta) delta = *std::exchange(ctx.nextDelta, std::nullopt);
        Engine::frame(delta);
        if (recorder) recorder->frame(Input::state(), delta);
        ran += std::min(delta, Time::kMaxDelta);
        ctx.frameDelta = std::min(delta, Time::kMaxDelta);
        ++frames;
    }
    printFrameTimes(std::move(frameSeconds));
    if (!options.screenshot.empty()) {
        try {
            platform->screenshot(options.screenshot);
        } catch (const std::exception& e) {
            complain(e.what());
            status = 1;
        }
    }
    if (recorder) {
        try {
            recorder->save(options.record);
        } catch (const std::exception& e) {
            complain(e.what());
            status = 1;
        }
    }
    Engine::reset();
    readout.reset();
    platform.reset();
    // A run that leaves progress unwritten has failed, however well it played.
    try {
        PreferenceStore::flush();
    } catch (const PreferenceStoreError& e) {
        complain(e.what());
        status = 1;
    }
    return status;
}

}  // namespace skipper
