/*
 * Derives the canvas's scale from the screen height alone and keeps the canvas registered with the
 * CanvasSystem while enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasSystem.h"

namespace skipper {

float Canvas::scaleFactor() const {
    // The fallback of 1 keeps size() from dividing by zero. A 2400 by 1080 screen with reference
    // height 720 gives 1.5, so size() is 1600 by 720.
    if (referenceResolution.y <= 0 || Screen::height() <= 0) return 1;
    return float(Screen::height()) / referenceResolution.y;
}

glm::vec2 Canvas::size() const { return glm::vec2(Screen::width(), Screen::height()) / scaleFactor(); }

void Canvas::onCreate() { CanvasSystem::instance(); }
void Canvas::onEnable() { CanvasSystem::instance().add(this); }
void Canvas::onDisable() { CanvasSystem::instance().remove(this); }
// Removes again, even after onDisable, so that no pointer to a destroyed canvas stays registered.
Canvas::~Canvas() { CanvasSystem::instance().remove(this); }

}  // namespace skipper

SKIPPER_TYPE(skipper::Canvas, "Canvas") {
    type.base<skipper::Behaviour>();
    type.field("referenceResolution", &skipper::Canvas::referenceResolution);
    type.field("sortingOrder", &skipper::Canvas::sortingOrder);
}
