#pragma once
// SDL_mixer's functions, found when the first device opens rather than when the game starts. On
// the desktop the library is loaded then, on the thread that opens the device: it brings some
// forty libraries of its own (decoders, a synthesiser and theirs), whose loading at start cost the
// first frame about 10 ms, and the GL driver's loading more (it searches every library loaded
// before it). The browser links it.
#include <SDL_mixer.h>

namespace skipper {

// clang-format off
#define SKIPPER_MIXER_FUNCTIONS(X) \
    X(Mix_OpenAudioDevice) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_LoadWAV_RW) X(Mix_FreeChunk) \
    X(Mix_PlayChannel) X(Mix_Playing) X(Mix_Volume) X(Mix_HaltChannel) X(Mix_FadeOutChannel) \
    X(Mix_MasterVolume) X(Mix_SetPostMix)
// clang-format on

struct MixerLibrary {
#define SKIPPER_MIXER_POINTER(name) decltype(&::name) name = nullptr;
    SKIPPER_MIXER_FUNCTIONS(SKIPPER_MIXER_POINTER)
#undef SKIPPER_MIXER_POINTER

    // Loaded once and kept for the process's life; throws std::runtime_error naming the library or
    // the function that could not be found (a later call tries again).
    static const MixerLibrary& get();
};

}  // namespace skipper
