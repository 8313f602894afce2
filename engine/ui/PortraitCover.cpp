#include "engine/ui/PortraitCover.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/ui/Gui.h"

namespace skipper {

PortraitCover& PortraitCover::instance() { return Engine::joined<PortraitCover>(); }

bool PortraitCover::covering() const { return !message_.empty() && Screen::height() > Screen::width(); }

void PortraitCover::guiEnd() {
    if (!covering()) return;
    const float w = float(Screen::width()), h = float(Screen::height());
    // Sized by the short side, so it reads the same on any phone.
    const float u = std::max(1.0f, w / 720.0f);
    Gui::fill({0, 0, w, h}, {0.05f, 0.09f, 0.15f, 1});
    // A phone outline turned on its side, above the words.
    const float pw = 300 * u, ph = 150 * u, px = (w - pw) * 0.5f, py = h * 0.36f - ph * 0.5f;
    Gui::fill({px, py, pw, ph}, {0.85f, 0.88f, 0.92f, 1});
    Gui::fill({px + 14 * u, py + 14 * u, pw - 28 * u, ph - 28 * u}, {0.12f, 0.3f, 0.45f, 1});
    Gui::label({w * 0.05f, h * 0.5f, w * 0.9f, 80 * u}, message_, 44 * u);
}

}  // namespace skipper
