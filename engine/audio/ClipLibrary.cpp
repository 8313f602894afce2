#include "engine/audio/ClipLibrary.h"

#include <stdexcept>

#include "engine/audio/ClipSynth.h"

namespace skipper {

namespace {

// Few enough that a linear search beats any map; the order is the order names() reports.
const std::vector<AudioClip>& table() {
    static const std::vector<AudioClip> clips = {
        ClipSynth::thud(1), ClipSynth::thud(2),  ClipSynth::engineHum(), ClipSynth::click(),
        ClipSynth::horn(),  ClipSynth::splash(), ClipSynth::winJingle(), ClipSynth::harbourAmbience(),
    };
    return clips;
}

}  // namespace

const AudioClip* ClipLibrary::find(std::string_view name) {
    for (const AudioClip& clip : table())
        if (clip.name() == name) return &clip;
    return nullptr;
}

const AudioClip& ClipLibrary::get(std::string_view name) {
    if (const AudioClip* clip = find(name)) return *clip;
    std::string known;
    for (const std::string& n : names()) known += (known.empty() ? "" : ", ") + n;
    throw std::out_of_range("ClipLibrary: no clip named \"" + std::string(name) + "\" (there are: " + known + ")");
}

std::vector<std::string> ClipLibrary::names() {
    std::vector<std::string> out;
    for (const AudioClip& clip : table()) out.push_back(clip.name());
    return out;
}

}  // namespace skipper
