#pragma once
// The UI's pictures, drawn in code at first use (nothing is loaded): a rounded panel, buttons,
// stars lit and unlit, a lock, a ship's wheel, a lever, an arrow, sound on and off, a coin and a
// disc. Pictures are mostly white or light so an element's colour tints them; the stars, the coin,
// the lock and the wheel carry their own colours.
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

    // The picture of that name ("star" is "starLit"), or null.
    static const Art* find(const std::string& name);
    static std::vector<std::string> names();
    // "panel, button, ...", for messages.
    static std::string namesText();
};

}  // namespace skipper
