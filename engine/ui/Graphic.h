#pragma once
// The visible UI elements (Image, RawImage, Text): a color, and whether touches stop at them.
// Only active, enabled graphics that are touch-sensitive count for hit testing; touch-insensitive
// ones let touches through to whatever lies below.
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace skipper {

class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;  // touch sensitivity

    Handle<RectTransform> rectTransform() const;
    // Counts for hit testing now.
    bool receivesTouches() const;

    void onCreate() override;
};

}  // namespace skipper
