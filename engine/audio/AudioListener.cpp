#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/reflect/TypeRegistry.h"

namespace skipper {

AudioListener::AudioListener() { AudioSystem::instance(); }

// Normally onDisable has already gone; this covers a listener freed without its hooks.
AudioListener::~AudioListener() { AudioSystem::instance().listenerOff(this); }

void AudioListener::onEnable() { AudioSystem::instance().listenerOn(this); }

void AudioListener::onDisable() { AudioSystem::instance().listenerOff(this); }

}  // namespace skipper

SKIPPER_TYPE(skipper::AudioListener, "AudioListener") { type.base<skipper::Behaviour>(); }
