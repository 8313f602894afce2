#pragma once
// The root of a UI: its elements (objects with a RectTransform below it) are laid out in canvas
// units, a reference resolution scaled by screen height / reference height. Canvas space has its
// origin at the bottom-left of the screen, x right, y up.
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"

namespace skipper {

class Canvas final : public Behaviour {
public:
    glm::vec2 referenceResolution{1280, 720};
    int sortingOrder = 0;  // canvases with a higher order draw (and are hit) on top

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas's own size in canvas units: the screen divided by the scale factor.
    glm::vec2 size() const;

    ~Canvas() override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace skipper
