#include "game/startup/GameStart.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/presentation/GraphicsQuality.h"

void GameStart::apply() const {
    if (level) skipper::PreferenceStore::setInt(ProgressKeys::kLevelCurrent, *level);
    std::optional<skipper::RenderQuality> quality;
    if (graphics == "low") quality = skipper::RenderQuality::Low;
    if (graphics == "high") quality = skipper::RenderQuality::High;
    if (quality || !headless) GraphicsQuality::install(quality);
}
