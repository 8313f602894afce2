#include "engine/app/FrameTimeReadout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Gui.h"

namespace skipper {

FrameTimeReadout::FrameTimeReadout(bool shown) : shown_(shown) { Engine::addSubsystem(this); }
FrameTimeReadout::~FrameTimeReadout() { Engine::removeSubsystem(this); }

void FrameTimeReadout::serviceFrame(float) {
    if (Input::getKeyDown(Key::F)) shown_ = !shown_;
    // The wall time from one frame to the next, whatever the engine's cap on a frame's delta.
    const auto now = std::chrono::steady_clock::now();
    if (last_) {
        gathered_ += std::chrono::duration<double>(now - *last_).count();
        ++frames_;
    }
    last_ = now;
    if (gathered_ < 0.5) return;
    const double mean = gathered_ / frames_;
    char line[64];
    std::snprintf(line, sizeof line, "%.1f ms  %d fps", mean * 1e3, int(std::lround(1.0 / mean)));
    text_ = line;
    gathered_ = 0;
    frames_ = 0;
}

void FrameTimeReadout::guiBegin() {
    if (!shown_ || text_.empty()) return;
    // Top centre, clear of the pause button and the overview; a dark band so it reads on any sky.
    // Sized with the screen's height, as the canvas's UI is (720 pixels high as drawn).
    const float k = std::max(1.0f, float(Screen::height()) / 720.0f);
    const float width = 150 * k, height = 26 * k;
    const Rect band{(float(Screen::width()) - width) / 2, 4 * k, width, height};
    const Color saved = Gui::color();
    Gui::setColor({1, 1, 1, 1});
    Gui::fill(band, {0, 0, 0, 0.6f});
    Gui::label(band, text_, 16 * k);
    Gui::setColor(saved);
}

}  // namespace skipper
