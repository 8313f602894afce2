/*
 * Runs the engine with no window or devices: events come from a ScriptedInput that joins the
 * engine as a subsystem, and the loop is given one fixed delta for its frames.
 */
#include "engine/app/Platform.h"
#include "engine/app/RuntimeOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Renderer.h"

namespace skipper {

namespace {
class HeadlessPlatform final : public Platform {
public:
    // Nothing headless shows a picture, so the renderer draws nothing into the null device.
    explicit HeadlessPlatform(float dt) : dt_(dt) {
        // The engine gets a pointer to a member, so the destructor has to take it back before
        // input_ is gone.
        Engine::addSubsystem(&input_);
        Renderer::instance().setDrawing(false);
    }
    ~HeadlessPlatform() override {
        // The switch sits on the shared renderer, which outlives this object; left off, it would
        // keep later platforms in the process from drawing.
        Renderer::instance().setDrawing(true);
        Engine::removeSubsystem(&input_);
    }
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
