#include "game/presentation/GraphicsQuality.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/render/Renderer.h"
#include "game/presentation/RenderScale.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"

using skipper::RenderQuality;

namespace {
GraphicsQuality* installed = nullptr;

void applyQuality(RenderQuality q) { skipper::Renderer::instance().setQuality(q); }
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
    skipper::PreferenceStore::setInt(ProgressKeys::kGraphicsQuality, quality == RenderQuality::High ? 1 : 0);
    applyQuality(quality);
    // A choice made (by the player, or by a measurement) stands; a measurement still under way
    // starts again on it, for the scale alone.
    if (installed) {
        installed->quality_ = quality;
        installed->measure();
    }
}

void GraphicsQuality::setScale(int percent) {
    RenderScale::set(percent);
    if (installed) {
        installed->scale_ = percent;
        installed->measure();
    }
}

bool GraphicsQuality::measuringNow() { return installed && installed->measuring_ && !installed->quality_; }
bool GraphicsQuality::measuringScaleNow() { return installed && installed->measuring_ && !installed->scale_; }

double GraphicsQuality::predict(double mean, Choice measured, Choice wanted) {
    auto cost = [](Choice c) {
        const double s = c.scalePercent / 100.0;
        const double pixels = c.scalePercent >= 100 ? 1.0 : kFixedShare + (1.0 - kFixedShare) * s * s + kScaledOverhead;
        return (c.quality == RenderQuality::High ? kHighOverLow : 1.0) * pixels;
    };
    return mean * cost(wanted) / cost(measured);
}

GraphicsQuality::Choice GraphicsQuality::choose(double mean, Choice measured, std::optional<RenderQuality> quality,
                                                std::optional<int> scalePercent) {
    std::vector<Choice> order;
    if (scalePercent) {  // the player's scale: high if it holds there
        order = {{RenderQuality::High, *scalePercent}, {RenderQuality::Low, *scalePercent}};
    } else if (quality) {  // the player's quality: the largest scale that holds
        for (int s : RenderScale::kSteps) order.push_back({*quality, s});
    } else {  // the fullest picture first: high as long as it holds at 70 %, then low down to 50 %
        order = {{RenderQuality::High, 100}, {RenderQuality::High, 85}, {RenderQuality::High, 70},
                 {RenderQuality::Low, 100},  {RenderQuality::Low, 85},  {RenderQuality::Low, 70},
                 {RenderQuality::Low, 50}};
    }
    for (Choice c : order) {
        if (quality && c.quality != *quality) continue;
        if (predict(mean, measured, c) <= (c == measured ? kMeasuredHoldsSeconds : kTargetFrameSeconds)) return c;
    }
    // Nothing holds: the plainest there is.
    for (auto c = order.rbegin(); c != order.rend(); ++c)
        if (!quality || c->quality == *quality) return *c;
    return measured;
}

void GraphicsQuality::install(std::optional<RenderQuality> forced, std::optional<int> forcedScale, bool measure,
                              bool largeWindow) {
    // Joins the frame once and stays for the process, as the engine's own services do.
    GraphicsQuality* self = installed = &skipper::Engine::joined<GraphicsQuality>();
    // A choice from the command line is kept as the player's; what the store holds needs no write.
    if (forced) skipper::PreferenceStore::setInt(ProgressKeys::kGraphicsQuality, *forced == RenderQuality::High);
    if (forcedScale) RenderScale::set(*forcedScale);
    self->quality_ = forced ? forced : stored();
    self->scale_ = forcedScale ? forcedScale : RenderScale::stored();
    self->measureMissing_ = measure;
    self->largeWindow_ = largeWindow;
    self->measure();
}

void GraphicsQuality::measure() {
    // What is not chosen yet is measured at its fullest: high, at full scale - but at 70 % where
    // full scale goes through a window-sized copy, so the measurement holds no more memory than
    // the scale it will likely choose. The window is made after the start-up that installs this
    // (its depth buffer follows the scale then in effect): until its first frame, whether it is
    // such a window is a guess from its size.
    applyQuality(quality_.value_or(RenderQuality::High));
    applyMeasuredScale(largeWindow_);
    measuring_ = measureMissing_ && (!quality_ || !scale_);
    windowSeen_ = false;
    warmed_ = sampled_ = 0;
    frames_ = 0;
}

void GraphicsQuality::applyMeasuredScale(bool fullScaleCopied) {
    measuredScale_ = scale_.value_or(fullScaleCopied ? kCopiedMeasureScale : 100);
    RenderScale::apply(measuredScale_);
}

void GraphicsQuality::serviceFrame(float realDelta) {
    if (measuring_ && !windowSeen_) {
        windowSeen_ = true;
        applyMeasuredScale(skipper::Renderer::instance().device().fullScaleIsCopied());
    }
    if (!measuring_ || skipper::SceneManager::activeSceneName() == SceneNames::kSceneLoading) return;
    if (warmed_ < kWarmUpSeconds) {
        warmed_ += realDelta;
        return;
    }
    sampled_ += realDelta;
    ++frames_;
    if (sampled_ < kSampleSeconds) return;
    const double mean = sampled_ / frames_;
    const Choice measured{quality_.value_or(RenderQuality::High), measuredScale_};
    const Choice c = choose(mean, measured, quality_, scale_);
    const bool quality = !quality_, scale = !scale_;
    measuring_ = false;
    skipper::PreferenceTransaction both;  // the two settings of one measurement together
    if (quality) {
        quality_ = c.quality;
        skipper::PreferenceStore::setInt(ProgressKeys::kGraphicsQuality, c.quality == RenderQuality::High ? 1 : 0);
        applyQuality(c.quality);
    }
    if (scale) {
        scale_ = c.scalePercent;
        RenderScale::set(c.scalePercent);
    }
    skipper::Log::info("graphics: " + std::string(c.quality == RenderQuality::High ? "high" : "low") + " at " +
                       std::to_string(c.scalePercent) + " % (" + std::to_string(int(mean * 1000.0 + 0.5)) +
                       " ms a frame over the first seconds" + (quality ? "" : ", the graphics setting kept") +
                       (scale ? "" : ", the render scale kept") + ")");
}
