/*
 * Decides from two stored keys whether sound is heard, saves the switch, and applies it to the
 * AudioListener on the same object at start.
 */
#include "game/levelflow/SoundSetting.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/vocabulary/ProgressKeys.h"

using skipper::PreferenceStore;

bool SoundSetting::on() {
    if (PreferenceStore::hasKey(ProgressKeys::kSoundSwitch))
        return PreferenceStore::getInt(ProgressKeys::kSoundSwitch) != 0;
    // Reached only until store() has written the switch; a stored value other than 1 means off.
    return !PreferenceStore::hasKey(ProgressKeys::kSound) || PreferenceStore::getInt(ProgressKeys::kSound) == 1;
}

void SoundSetting::store(bool on) { PreferenceStore::setInt(ProgressKeys::kSoundSwitch, on ? 1 : 0); }

void SoundSetting::onStart() {
    if (auto listener = getComponent<skipper::AudioListener>()) listener->setEnabled(on());
}

SKIPPER_TYPE(SoundSetting, "SoundSetting") { type.base<skipper::Behaviour>(); }
