#include "game/startup/GameStart.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/PortraitCover.h"
#include "game/presentation/GraphicsQuality.h"
#include "game/vocabulary/ProgressKeys.h"

void GameStart::apply() const {
    if (level) skipper::PreferenceStore::setInt(ProgressKeys::kLevelCurrent, *level);
    std::optional<skipper::RenderQuality> quality;
    if (graphics == "low") quality = skipper::RenderQuality::Low;
    if (graphics == "high") quality = skipper::RenderQuality::High;
    if (quality || renderScale || !headless) GraphicsQuality::install(quality, renderScale, !headless, largeWindow);
    // Every screen is laid out for landscape: a phone held upright is asked to turn.
    skipper::PortraitCover::instance().setMessage("Turn your phone sideways to play");
}
