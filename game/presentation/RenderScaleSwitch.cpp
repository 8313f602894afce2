/*
 * Keeps a label in line with the render scale by asking for the current state every frame, so
 * changes made elsewhere show up without any notification. A click moves on one step and refreshes
 * the label at once.
 */
#include "game/presentation/RenderScaleSwitch.h"

#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/presentation/GraphicsQuality.h"
#include "game/presentation/RenderScale.h"

void RenderScaleSwitch::onStart() { show(); }

void RenderScaleSwitch::onFrame() { show(); }

void RenderScaleSwitch::Step() {
    // Starts from the scale the renderer uses now, not the stored one.
    GraphicsQuality::setScale(RenderScale::next(RenderScale::current()));
    show();
}

void RenderScaleSwitch::show() {
    if (!label) return;
    // As the graphics entry: no number that a first run's measurement would then change.
    const std::string text = GraphicsQuality::measuringScaleNow()
                                 ? std::string("Resolution: measuring\u2026")
                                 : "Resolution: " + std::to_string(RenderScale::current()) + " %";
    // Runs every frame, so the text is assigned only when it differs.
    if (label->text != text) label->text = text;
}

SKIPPER_TYPE(RenderScaleSwitch, "RenderScaleSwitch") {
    type.base<skipper::Behaviour>();
    type.field("label", &RenderScaleSwitch::label);
    type.op("Step", &RenderScaleSwitch::Step);
}
