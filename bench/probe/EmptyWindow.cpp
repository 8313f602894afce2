// The start-up bench's baseline: a process that opens the game's kind of window (SDL with an
// OpenGL ES 3 context, 1280 x 720, vsync off), shows one frame with nothing drawn, says so on
// stderr as the game does, and closes.
#include <cstdio>
#include <exception>

#include "engine/app/SdlGlWindow.h"

int main() {
    try {
        skipper::SdlGlWindow::Options o;
        o.vsync = false;
        skipper::SdlGlWindow window(o);
        window.swap();
        std::fprintf(stderr, "first frame shown\n");
        std::fflush(stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "no window: %s\n", e.what());
        return 1;
    }
    return 0;
}
