/*
 * Describes a label as a Graphic with a string, a size and an alignment.
 */
#pragma once
// A label on the canvas.
#include <string>

#include "engine/ui/Graphic.h"

namespace skipper {

// Keep this order in step with the name list in Text.cpp.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    int fontSize = 14;  // canvas units
    TextAlignment alignment = TextAlignment::UpperLeft;
};

}  // namespace skipper
