#pragma once
// The game's sounds, synthesised at start so nothing is downloaded or shipped as a file.
// Each generator is deterministic: the same call gives the same samples.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace skipper {

class ClipSynth {
public:
    static constexpr std::uint32_t kSplashSeed = 0x5eaf0a11u;

    // A hull impact, named "thud1" or "thud2": variant 1 is deep and long, variant 2 higher and
    // shorter, so two knocks in a row do not sound like one sample twice.
    // Throws std::invalid_argument for any other variant.
    static AudioClip thud(int variant);
    // "engine": a one-second diesel hum that loops without a seam; every partial completes a whole
    // number of cycles in the loop. Play it looped and follow the thrust with the voice's pitch.
    static AudioClip engineHum();
    // "click": a short tick for buttons.
    static AudioClip click();
    // "horn": a low ship's horn with a soft attack and release.
    static AudioClip horn();
    // "splash": band-limited noise with a falling cutoff; the seed picks the noise.
    static AudioClip splash(std::uint32_t seed = kSplashSeed);
    // "win": four rising notes, the last one left to ring.
    static AudioClip winJingle();
    // "harbour": eight seconds of water lapping at a quay, swelling and ebbing, with two distant
    // gulls; it loops without a seam (the swell completes whole cycles, the noise is filtered
    // round the loop).
    static AudioClip harbourAmbience();
    // The length in frames of the clip of that name ("thud1" ... "harbour"), without making it.
    // Throws std::invalid_argument for a name it has no clip of.
    static std::size_t frames(std::string_view name);
};

}  // namespace skipper
