#pragma once
// The UI's pictures, drawn in code at first use (nothing is loaded): "panel", "button",
// "button_blue", "button_green", "star_on", "star_off", "lock", "wheel", "lever", "telegraph",
// "arrow", "sound_on", "sound_off", "coin", "circle" (and a few other spellings: "star",
// "starLit", "buttonBlue", "soundOn"...). Panels, buttons, the arrow and the sound icons are white
// or light so an element's colour tints them; the stars, the coin, the lock, the lever, the
// telegraph and the wheel carry their own colours.
//
// Panels and buttons are drawn nine-sliced: `border` pixels along each edge keep their size when
// the picture is stretched, so corners stay round on any rectangle.
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace skipper {

class PictureLibrary {
public:
    struct Art {
        std::string name;
        Image image;     // RGBA, rows from the top
        int border = 0;  // nine-slice border in pixels; 0: stretched whole
    };

    // The picture of that name or other spelling, or null.
    static const Art* find(const std::string& name);
    static std::vector<std::string> names();
    // "panel, button, ...", for messages.
    static std::string namesText();
};

}  // namespace skipper
