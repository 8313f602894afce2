#include "game/startup/GameStart.h"

#include <stdexcept>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/PortraitCover.h"
#include "game/presentation/GraphicsQuality.h"
#include "game/vocabulary/LevelStage.h"
#include "game/vocabulary/ProgressKeys.h"

void GameStart::apply() const {
    if (level) skipper::PreferenceStore::setInt(ProgressKeys::kLevelCurrent, *level);
    // The menu always stores a level before the level scene loads; straight from the command line
    // a fresh or tampered store may hold none, and the level would start with no berth to dock at.
    if (playsLevel && !level) {
        const int stored = skipper::PreferenceStore::getInt(ProgressKeys::kLevelCurrent);
        if (stored < 1 || stored > LevelStage::kLevels)
            throw std::invalid_argument("--scene Game: no level to play: the stored \"" +
                                        std::string(ProgressKeys::kLevelCurrent) + "\" is " + std::to_string(stored) +
                                        "; give --level 1 to " + std::to_string(LevelStage::kLevels));
    }
    std::optional<skipper::RenderQuality> quality;
    if (graphics == "low") quality = skipper::RenderQuality::Low;
    if (graphics == "high") quality = skipper::RenderQuality::High;
    if (quality || renderScale || !headless) GraphicsQuality::install(quality, renderScale, !headless, largeWindow);
    // Every screen is laid out for landscape: a phone held upright is asked to turn.
    skipper::PortraitCover::instance().setMessage("Turn your phone sideways to play");
}
