/*
 * Stores a given level as the current one; without one, nothing is written.
 */
#include "game/levelflow/GameStart.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/levelflow/ProgressKeys.h"

void GameStart::apply() const {
    if (level) skipper::PreferenceStore::setInt(ProgressKeys::kLevelCurrent, *level);
}
