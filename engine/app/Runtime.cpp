#include "engine/app/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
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

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
    // The mean as well: a browser may hand out frames faster than its GPU process draws them and
    // then hold one back for long, which the median does not show.
    const double mean = std::accumulate(seconds.begin(), seconds.end(), 0.0) / double(seconds.size()) * 1e3;
    std::printf(
        "frame times over %zu frames: median %.2f ms, 95th percentile %.2f ms, 99th percentile %.2f ms "
        "(%.1f fps at the median), mean %.2f ms (%.1f fps)\n",
        seconds.size(), at(0.5), at(0.95), at(0.99), 1e3 / at(0.5), mean, 1e3 / mean);
    std::fflush(stdout);
}

struct Sinks {
    int terminal = 0, file = 0;
    ~Sinks() {
        if (terminal) Log::removeSink(terminal);
        if (file) Log::removeSink(file);
    }
};

// One run of the game: everything the frame loop needs, kept together so that either a plain
// loop or the browser's animation frame can drive it.
class Run {
public:
    Run(const RuntimeOptions& options, std::string firstScene, Runtime::StartUp startUp,
        Runtime::BeforeFrame beforeFrame)
        : options_(options),
          firstScene_(std::move(firstScene)),
          startUp_(std::move(startUp)),
          beforeFrame_(std::move(beforeFrame)) {}

    // Everything up to the first frame; an exit status if the run cannot start.
    std::optional<int> start();
    // One turn of the loop; false once the run has ended (then call finish()).
    bool frame();
    // The last picture, the recording and the progress written; the run's exit status.
    int finish();

private:
    RuntimeOptions options_;
    std::string firstScene_;
    Runtime::StartUp startUp_;
    Runtime::BeforeFrame beforeFrame_;

    Sinks sinks_;
    std::optional<OutputPaths> outputs_;
    std::unique_ptr<Platform> platform_;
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
    };
    std::optional<ScreenshotCommand> screenshotCommand_;
    std::optional<InputScript> script_;
    struct CloseStore {
        ~CloseStore() { PreferenceStore::close(); }
    };
    std::optional<CloseStore> closeStore_;

    int status_ = 0;
    std::optional<InputScript::Context> ctx_;
    std::optional<InputRecorder> recorder_;
    long frames_ = 0;
    std::optional<FrameTimeReadout> readout_;
    // --bench-frames: the first second uploads and builds, so the timing starts after it.
    static constexpr long kBenchWarmUpFrames = 60;
    std::vector<double> frameSeconds_;
    std::optional<std::chrono::steady_clock::time_point> frameStarted_;
    std::chrono::steady_clock::time_point firstFrame_;  // the real time the first frame started
    double ran_ = 0;  // real time of the frames run; game time stands still while an advert covers the screen
};

std::optional<int> Run::start() {
    const RuntimeOptions& options = options_;
    sinks_.terminal = Log::addTerminalSink(options.verbose ? LogLevel::Info : LogLevel::Warning);
    // Before the log file is opened: it may name the progress file.
    std::string prefsPath = options.prefsPath;
    if (prefsPath.empty()) {
        try {
            prefsPath = PreferenceStore::defaultPath();
        } catch (const std::exception&) {  // said when the store is opened
        }
    }
    outputs_.emplace(options, prefsPath);
    if (const std::string clash = outputs_->clash(); !clash.empty()) {
        complain(clash);
        return 2;
    }
    if (!options.logFile.empty()) {
        try {
            sinks_.file = Log::addFileSink(options.logFile);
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

    screenshotCommand_.emplace();
    screenshotCommand_->previous =
        InputScript::addCommand("screenshot", {1, 1, [this](const InputScript::Line& l, InputScript::Context&) {
                                                   outputs_->checkWritable(l.args[0]);
                                                   platform_->screenshot(l.args[0]);
                                                   return 0;
                                               }});

    if (!options.script.empty()) {
        try {
            script_ = InputScript::fromFile(options.script);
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
    closeStore_.emplace();
    if (startUp_) {
        try {
            startUp_();
        } catch (const std::invalid_argument& e) {  // it refused what the command line asked
            complain(e.what());
            return 2;
        } catch (const std::exception& e) {
            complain(e.what());
            return 1;
        }
    }

    try {
#ifdef __EMSCRIPTEN__
        platform_ = options.headless ? Platform::headless(options) : Platform::browser(options);
#else
        platform_ = options.headless ? Platform::headless(options) : Platform::window(options);
#endif
    } catch (const std::exception& e) {
        complain(std::string(e.what()) + " (run with --headless to play without a window)");
        return 1;
    }

    try {
        if (!options.sceneFile.empty()) {
            SceneManager::loadNow(options.sceneFile, SceneManager::resolveFile(options.sceneFile));
        } else {
            SceneManager::loadNow(options.scene.empty() ? firstScene_ : options.scene);
        }
    } catch (const SceneLoadError& e) {
        complain(e.what());
        Engine::reset();
        return 2;
    }

    if (!options.headless) readout_.emplace(options.showFps);
    if (options.benchFrames) frameSeconds_.reserve(size_t(*options.benchFrames));
    ctx_.emplace(InputScript::Context{platform_->scriptInput(), platform_->nominalDelta()});
    if (!options.record.empty()) recorder_.emplace(platform_->nominalDelta());
    Application::resetQuit();
    return std::nullopt;
}

bool Run::frame() {
    const RuntimeOptions& options = options_;
    if (Application::quitRequested()) return false;
    if (script_) {
        try {
            script_->advance(*ctx_);
        } catch (const ScriptFailure& e) {
            complain(e.what());
            status_ = 1;
            return false;
        } catch (const ScriptError& e) {
            complain(e.what());
            status_ = 1;
            return false;
        }
        if (script_->finished()) return false;
    }
    if (options.frames && frames_ >= *options.frames) return false;
    if (options.benchFrames) {
        const auto now = std::chrono::steady_clock::now();
        if (frameStarted_ && frames_ > kBenchWarmUpFrames)
            frameSeconds_.push_back(std::chrono::duration<double>(now - *frameStarted_).count());
        frameStarted_ = now;
        if (long(frameSeconds_.size()) >= *options.benchFrames) return false;
    }
    if (options.seconds && ran_ >= *options.seconds - 1e-9) return false;
    if (!platform_->pumpEvents()) return false;
    if (beforeFrame_ && !beforeFrame_(platform_->scriptInput())) return false;
    if (frames_ == 0) firstFrame_ = std::chrono::steady_clock::now();
    float delta = platform_->frameDelta();
    if (ctx_->nextDelta) delta = *std::exchange(ctx_->nextDelta, std::nullopt);
    Engine::frame(delta);
    if (recorder_) recorder_->frame(Input::state(), delta);
    ran_ += std::min(delta, Time::kMaxDelta);
    ctx_->frameDelta = std::min(delta, Time::kMaxDelta);
    ++frames_;
    return true;
}

int Run::finish() {
    // The run's frame rate in real time, for comparing machines and builds (the web bench reads it).
    if (frames_ > 1) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - firstFrame_).count();
        char line[96];
        std::snprintf(line, sizeof line, "ran %ld frames in %.2f s: %.1f frames per second", frames_, seconds,
                      seconds > 0 ? double(frames_) / seconds : 0.0);
        Log::info(line);
    }
    printFrameTimes(std::move(frameSeconds_));
    if (!options_.screenshot.empty()) {
        try {
            platform_->screenshot(options_.screenshot);
        } catch (const std::exception& e) {
            complain(e.what());
            status_ = 1;
        }
    }
    if (recorder_) {
        try {
            recorder_->save(options_.record);
        } catch (const std::exception& e) {
            complain(e.what());
            status_ = 1;
        }
    }
    Engine::reset();
    readout_.reset();
    platform_.reset();
    // A run that leaves progress unwritten has failed, however well it played.
    try {
        PreferenceStore::flush();
    } catch (const PreferenceStoreError& e) {
        complain(e.what());
        status_ = 1;
    }
    return status_;
}

#ifdef __EMSCRIPTEN__
// The browser calls back once per animation frame; the run lives on the heap meanwhile, since
// the stack that started it is gone.
Run* browserRun = nullptr;
void browserFrame() {
    if (browserRun->frame()) return;
    const int status = browserRun->finish();
    delete std::exchange(browserRun, nullptr);
    emscripten_cancel_main_loop();
    emscripten_force_exit(status);
}
#endif
}  // namespace

int Runtime::run(const RuntimeOptions& options, const std::string& firstScene, const StartUp& startUp,
                 const BeforeFrame& beforeFrame) {
    auto run = std::make_unique<Run>(options, firstScene, startUp, beforeFrame);
    if (const auto failed = run->start()) return *failed;
#ifdef __EMSCRIPTEN__
    browserRun = run.release();
    emscripten_set_main_loop(browserFrame, 0, true);  // never returns
    return 0;
#else
    while (run->frame()) {}
    return run->finish();
#endif
}

}  // namespace skipper
