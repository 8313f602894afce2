#include "engine/app/Platform.h"
#include "engine/app/RuntimeOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"

namespace skipper {

namespace {
class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(float dt) : dt_(dt) { Engine::addSubsystem(&input_); }
    ~HeadlessPlatform() override { Engine::removeSubsystem(&input_); }
    ScriptedInput& scriptInput() override { return input_; }
    bool pumpEvents() override { return true; }
    float frameDelta() override { return dt_; }
    float nominalDelta() const override { return dt_; }
    void screenshot(const std::string& path) override { Log::info("headless: no picture for screenshot " + path); }

private:
    ScriptedInput input_;
    float dt_;
};
}  // namespace

std::unique_ptr<Platform> Platform::headless(const RuntimeOptions& options) {
    return std::make_unique<HeadlessPlatform>(options.dt);
}

}  // namespace skipper
