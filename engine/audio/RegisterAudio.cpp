/*
 * Adds the listener and source types to the type registry in one call.
 */
#include "engine/audio/RegisterAudio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"

namespace skipper {

void registerAudio() { TypeRegistry::addEach<AudioListener, AudioSource>(); }

}  // namespace skipper
