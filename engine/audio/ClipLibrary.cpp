#include "engine/audio/ClipLibrary.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "engine/audio/ClipSynth.h"

namespace skipper {

namespace {

// Each clip is known by its length until its samples are first read: the silent device (headless)
// never reads them, and a window makes each as it first plays (the harbour's loop alone is 8 s
// worked out in doubles).
struct Entry {
    const char* name;
    AudioClip (*make)();
    std::optional<AudioClip> clip;
};

std::vector<std::int16_t> samplesOf(const AudioClip& clip) { return {clip.samples().begin(), clip.samples().end()}; }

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
        if (!e.clip)
            e.clip.emplace(e.name, ClipSynth::frames(e.name), 1, [make = e.make] { return samplesOf(make()); });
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
