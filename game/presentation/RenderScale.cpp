/*
 * Checks, applies and stores the render scale, converting between whole percent, used in storage
 * and menus, and the renderer's fraction.
 */
#include "game/presentation/RenderScale.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "game/vocabulary/ProgressKeys.h"

bool RenderScale::isStep(int percent) { return std::find(kSteps.begin(), kSteps.end(), percent) != kSteps.end(); }

std::optional<int> RenderScale::stored() {
    if (!skipper::PreferenceStore::hasKey(ProgressKeys::kRenderScale)) return std::nullopt;
    const int v = skipper::PreferenceStore::getInt(ProgressKeys::kRenderScale);
    if (isStep(v)) return v;
    skipper::Log::warning(std::string("the stored \"") + ProgressKeys::kRenderScale + "\" is " + std::to_string(v) +
                          " (100, 85, 70 or 50 expected); measuring the frame time again to choose");
    return std::nullopt;
}

void RenderScale::apply(int percent) {
    if (!isStep(percent))
        throw std::invalid_argument("render scale " + std::to_string(percent) + " % is not 100, 85, 70 or 50");
    skipper::Renderer::instance().setRenderScale(float(percent) / 100.0f);
}

void RenderScale::set(int percent) {
    // Applying comes first because it throws on a bad value, so nothing invalid is ever stored.
    apply(percent);
    skipper::PreferenceStore::setInt(ProgressKeys::kRenderScale, percent);
}

// Rounded, not truncated: a fraction such as 0.7 has no exact float form and could otherwise come
// back as 69, which is not a step.
int RenderScale::current() { return int(std::lround(skipper::Renderer::instance().renderScale() * 100.0f)); }

int RenderScale::next(int percent) {
    const auto* it = std::find(kSteps.begin(), kSteps.end(), percent);
    // Both an unknown value and the last step lead to 100: 85 gives 70, while 50 or 90 gives 100.
    if (it == kSteps.end() || ++it == kSteps.end()) return kSteps.front();
    return *it;
}
