#include "engine/audio/ClipLibrary.h"

#include <array>
#include <optional>
#include <stdexcept>

#include "engine/audio/ClipSynth.h"

namespace skipper {

namespace {

// Each clip is made the first time it is asked for: a run that plays a few of them makes only
// those (the harbour's loop alone is 8 s of stereo worked out in doubles).
struct Entry {
    const char* name;
    AudioClip (*make)();
    std::optional<AudioClip> clip;
};

// Few enough that a linear search beats any map; the order is the order names() reports.
std::array<Entry, 8>& table() {
    static std::array<Entry, 8> clips = {{
        {"thud1", [] { return ClipSynth::thud(1); }, {}},
        {"thud2", [] { return ClipSynth::thud(2); }, {}},
        {"engine", [] { return ClipSynth::engineHum(); }, {}},
        {"click", [] { return ClipSynth::click(); }, {}},
        {"horn", [] { return ClipSynth::horn(); }, {}},
        {"splash", [] { return ClipSynth::splash(); }, {}},
        {"win", [] { return ClipSynth::winJingle(); }, {}},
        {"harbour", [] { return ClipSynth::harbourAmbience(); }, {}},
    }};
    return clips;
}

}  // namespace

const AudioClip* ClipLibrary::find(std::string_view name) {
    for (Entry& e : table()) {
        if (e.name != name) continue;
        if (!e.clip) e.clip = e.make();
        return &*e.clip;
    }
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
    for (const Entry& e : table()) out.push_back(e.name);
    return out;
}

}  // namespace skipper
