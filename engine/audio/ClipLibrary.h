#pragma once
// The synthesised clips by name, built once for the whole process on first use:
// "thud1", "thud2", "engine", "click", "horn", "splash", "win", "harbour".
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace skipper {

class ClipLibrary {
public:
    // Throws std::out_of_range naming the clip asked for and the names there are.
    static const AudioClip& get(std::string_view name);
    // nullptr when there is no clip of that name.
    static const AudioClip* find(std::string_view name);
    static std::vector<std::string> names();
};

}  // namespace skipper
