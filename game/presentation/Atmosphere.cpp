/*
 * At creation, turns the stored current level into an index into looks and activates that object,
 * or none when the index is -1.
 */
#include "game/presentation/Atmosphere.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/vocabulary/ProgressKeys.h"

int Atmosphere::lookFor(int level) const {
    if (looks.empty() || level < fromLevel) return -1;
    // With fromLevel 6 and three looks, level 6 gives 0, level 8 gives 2 and level 9 gives 0
    // again.
    return int((long long)(level - fromLevel) % (long long)looks.size());
}

void Atmosphere::onCreate() {
    const int look = lookFor(skipper::PreferenceStore::getInt(ProgressKeys::kLevelCurrent));
    if (look >= 0) looks.at(look)->setActive(true);
}

SKIPPER_TYPE(Atmosphere, "Atmosphere") {
    type.base<skipper::Behaviour>();
    type.field("fromLevel", &Atmosphere::fromLevel);
    type.field("looks", &Atmosphere::looks);
}
