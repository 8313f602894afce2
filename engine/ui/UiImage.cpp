/*
 * Works out which part of an image shows by cutting its rectangle down along the fill direction,
 * and registers the type and its fields.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiLayout.h"

namespace skipper {

Rect UiImage::visibleRect() const { return visiblePart(UiLayout::of(owner()).rect); }

Rect UiImage::visiblePart(Rect r) const {
    // Amounts outside 0..1 show nothing or the whole rectangle.
    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    switch (fillDirection) {
        case FillDirection::None: break;
        case FillDirection::LeftToRight: r.width *= f; break;
        case FillDirection::RightToLeft:
            // The right edge stays put, so x moves before the width is cut: x -50, width 100 and f
            // 0.25 give x 25 and width 25, still ending at 50.
            r.x += r.width * (1 - f);
            r.width *= f;
            break;
        case FillDirection::BottomToTop: r.height *= f; break;
        case FillDirection::TopToBottom:
            r.y += r.height * (1 - f);
            r.height *= f;
            break;
    }
    return r;
}

}  // namespace skipper

SKIPPER_TYPE(skipper::UiImage, "Image") {
    using skipper::UiImage;
    type.base<skipper::Graphic>();
    type.field("picture", &UiImage::picture);
    type.field("fillDirection", &UiImage::fillDirection,
               {"None", "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    type.field("fillAmount", &UiImage::fillAmount);
}
