#pragma once
// The UI's pictures, drawn in code at first use (nothing is loaded), by name. The engine draws
// the generic ones: "panel", "button" (white, so an element's color tints them) and "circle";
// the game registers its own (icons, the telegraph, the wheel, ...) with define(), and other
// spellings of a name with alias().
//
// Panels and buttons are drawn nine-sliced: `border` pixels along each edge keep their size when
// the picture is stretched, so corners stay round on any rectangle.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace skipper {

class PictureLibrary {
public:
    struct Art {
        std::string name;
        Image image;     // RGBA, rows from the top
        int border = 0;  // nine-slice border in pixels; 0: stretched whole
    };

    // Registers a picture, drawn the first time it is found. A name taken already (as a picture
    // or another spelling) throws std::logic_error.
    static void define(const std::string& name, std::function<Image()> draw, int border = 0);
    // Another spelling of a registered picture.
    static void alias(const std::string& name, const std::string& picture);

    // The picture of that name or other spelling, or null.
    static const Art* find(const std::string& name);
    static std::vector<std::string> names();
    // "panel, button, ...", for messages.
    static std::string namesText();

    // The generic pictures, for variants of one's own (a button of another color).
    static Image panel();
    static Image button(const glm::vec4& face);
    static Image disc();
};

}  // namespace skipper
