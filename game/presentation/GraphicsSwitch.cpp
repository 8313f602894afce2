#include "game/presentation/GraphicsSwitch.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/presentation/GraphicsQuality.h"

using skipper::RenderQuality;

void GraphicsSwitch::onStart() { show(); }

void GraphicsSwitch::onFrame() { show(); }

void GraphicsSwitch::Toggle() {
    const bool high = skipper::Renderer::instance().quality() == RenderQuality::High;
    GraphicsQuality::set(high ? RenderQuality::Low : RenderQuality::High);
    show();
}

void GraphicsSwitch::show() {
    if (!label) return;
    // While a first run measures, the setting is not yet chosen: a label that said High would flip
    // to Low under the player's eyes.
    const char* text = GraphicsQuality::measuringNow()                                  ? "Graphics: measuring\u2026"
                       : skipper::Renderer::instance().quality() == RenderQuality::High ? "Graphics: High"
                                                                                        : "Graphics: Low";
    if (label->text != text) label->text = text;
}

SKIPPER_TYPE(GraphicsSwitch, "GraphicsSwitch") {
    type.base<skipper::Behaviour>();
    type.field("label", &GraphicsSwitch::label);
    type.op("Toggle", &GraphicsSwitch::Toggle);
}
