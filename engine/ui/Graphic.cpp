/*
 * Supplies the touch test that canvas hit testing asks of a graphic, and registers the graphic's
 * fields by name.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"

namespace skipper {

Handle<RectTransform> Graphic::rectTransform() const { return getComponent<RectTransform>(); }

bool Graphic::receivesTouches() const { return raycastTarget && isActiveAndEnabled() && !destroyPending(); }

// Called for its side effect: the canvas service joins the engine if it has not yet done so.
void Graphic::onCreate() { CanvasSystem::instance(); }

}  // namespace skipper

SKIPPER_TYPE(skipper::Graphic, "Graphic") {
    type.base<skipper::Behaviour>();
    type.field("color", &skipper::Graphic::color);
    type.field("raycastTarget", &skipper::Graphic::raycastTarget);
}
