#include "game/presentation/GraphicsQuality.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"

using skipper::RenderQuality;

namespace {
GraphicsQuality* installed = nullptr;
}  // namespace

std::optional<RenderQuality> GraphicsQuality::stored() {
    if (!skipper::PreferenceStore::hasKey(ProgressKeys::kGraphicsQuality)) return std::nullopt;
    const int v = skipper::PreferenceStore::getInt(ProgressKeys::kGraphicsQuality);
    if (v == 0) return RenderQuality::Low;
    if (v == 1) return RenderQuality::High;
    skipper::Log::warning(std::string("the stored \"") + ProgressKeys::kGraphicsQuality + "\" is " + std::to_string(v) +
                          " (0 low or 1 high expected); measuring the frame time again to choose");
    return std::nullopt;
}

void GraphicsQuality::set(RenderQuality quality) {
    // A choice made (by the player, or by a measurement) ends any measurement still running.
    if (installed) installed->measuring_ = false;
    skipper::PreferenceStore::setInt(ProgressKeys::kGraphicsQuality, quality == RenderQuality::High ? 1 : 0);
    skipper::Renderer::instance().setQuality(quality);
}

bool GraphicsQuality::measuringNow() { return installed && installed->measuring_; }

RenderQuality GraphicsQuality::choose(double meanFrameSeconds) {
    return meanFrameSeconds <= kHighFrameSeconds ? RenderQuality::High : RenderQuality::Low;
}

void GraphicsQuality::install(std::optional<RenderQuality> forced) {
    // Joins the frame once and stays for the process, as the engine's own services do.
    GraphicsQuality* self = installed = &skipper::Engine::joined<GraphicsQuality>();
    if (forced) {  // a choice from the command line is kept as the player's
        set(*forced);
        return;
    }
    if (auto kept = stored()) {  // already in the store: nothing to write at start-up
        self->measuring_ = false;
        skipper::Renderer::instance().setQuality(*kept);
        return;
    }
    self->measuring_ = true;
    self->warmed_ = self->sampled_ = 0;
    self->frames_ = 0;
    skipper::Renderer::instance().setQuality(RenderQuality::High);
}

void GraphicsQuality::serviceFrame(float realDelta) {
    if (!measuring_ || skipper::SceneManager::activeSceneName() == SceneNames::kSceneLoading) return;
    if (warmed_ < kWarmUpSeconds) {
        warmed_ += realDelta;
        return;
    }
    sampled_ += realDelta;
    ++frames_;
    if (sampled_ < kSampleSeconds) return;
    const double mean = sampled_ / frames_;
    const RenderQuality q = choose(mean);
    set(q);
    skipper::Log::info("graphics: " + std::string(q == RenderQuality::High ? "high" : "low") + " (" +
                       std::to_string(int(mean * 1000.0 + 0.5)) + " ms a frame over the first seconds)");
}
