#pragma once
// A texture on the canvas (an off-screen camera image, a named picture), tinted by its color.
#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Texture.h"

namespace skipper {

class RawImage : public Graphic {
public:
    Texture texture;
    Rect uvRect{0, 0, 1, 1};  // the part of the texture shown
};

}  // namespace skipper
