#pragma once
// A picture on the canvas, tinted by its color. With a fill direction, only the fillAmount part
// of the rectangle shows (progress bars, upgrade bars). Scene files call this type "Image"; the C++
// name keeps it apart from the pixel buffer skipper::Image of the renderer.
#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Picture.h"

namespace skipper {

enum class FillDirection { None, LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class UiImage : public Graphic {
public:
    Picture picture;
    FillDirection fillDirection = FillDirection::None;
    float fillAmount = 1;  // 0..1; used when fillDirection is not None

    // The shown part of the rectangle, in the element's own space.
    Rect visibleRect() const;
    // The same of a given rectangle of its own (the one its layout gives it).
    Rect visiblePart(Rect rect) const;
};

}  // namespace skipper
