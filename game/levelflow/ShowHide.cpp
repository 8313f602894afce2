/*
 * Polls the watched panels every frame, folds them into one flag, and applies it to the image or
 * to the two buttons, writing only on a change. An empty menu counts as none open.
 */
#include "game/levelflow/ShowHide.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiImage.h"

namespace Brev {

void ShowHide::onFrame() {
    b = false;
    for (auto& panel : menu)
        if (panel->activeInHierarchy()) b = true;

    // Inverted mode uses only img and the normal mode only the buttons.
    if (invert) {
        if (b && img->raycastTarget) img->raycastTarget = false;
        if (!b && !img->raycastTarget) img->raycastTarget = true;
        return;
    }
    if (btn1->activeSelf() != b) btn1->setActive(b);
    if (btn2->activeSelf() != b) btn2->setActive(b);
}

}  // namespace Brev

SKIPPER_TYPE(Brev::ShowHide, "Brev::ShowHide") {
    using Brev::ShowHide;
    type.base<skipper::Behaviour>();
    type.field("menu", &ShowHide::menu);
    type.field("btn1", &ShowHide::btn1);
    type.field("btn2", &ShowHide::btn2);
    type.field("img", &ShowHide::img);
    type.field("invert", &ShowHide::invert);
}
