/*
 * Fills a table of SDL_mixer function pointers, from linked symbols in the browser build and by
 * name lookup in a shared library elsewhere. The first successful get() builds the table and later
 * calls return that same one. A failed load throws before the table is stored, so callers do not
 * receive a partly filled one.
 */
#include "engine/audio/MixerLibrary.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace skipper {

namespace {
#ifndef __EMSCRIPTEN__
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";
#endif

MixerLibrary load() {
    MixerLibrary m;
#ifdef __EMSCRIPTEN__
#define SKIPPER_MIXER_LINKED(name) m.name = &::name;
    SKIPPER_MIXER_FUNCTIONS(SKIPPER_MIXER_LINKED)
#undef SKIPPER_MIXER_LINKED
#else
    void* library = SDL_LoadObject(kLibrary);
    if (!library) throw std::runtime_error(std::string("cannot load ") + kLibrary + " (" + SDL_GetError() + ")");
// Unloading before the throw lets a retry begin from a fresh load.
#define SKIPPER_MIXER_FOUND(name)                                                                                 \
    m.name = reinterpret_cast<decltype(m.name)>(SDL_LoadFunction(library, #name));                                \
    if (!m.name) {                                                                                                \
        SDL_UnloadObject(library);                                                                                \
        throw std::runtime_error(std::string(kLibrary) + " has no " #name " (SDL_mixer 2.6 or newer is needed)"); \
    }
    SKIPPER_MIXER_FUNCTIONS(SKIPPER_MIXER_FOUND)
#undef SKIPPER_MIXER_FOUND
#endif
    return m;
}
}  // namespace

const MixerLibrary& MixerLibrary::get() {
    static const MixerLibrary loaded = load();  // a throw leaves it for the next call
    return loaded;
}

}  // namespace skipper
