/*
 * Flattens laid-out canvases into draw items that hold copies of what they show. Rectangles come
 * from the last layOut, while enabled states, colors and contents are read at the time of the
 * call, so the layout has to be current first. Items keep the layout's element order and, within
 * an element, its component order, so nothing is sorted here.
 */
#include "engine/ui/CanvasDrawList.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"

namespace skipper {

std::vector<CanvasDrawItem> canvasDrawList(const CanvasLayout& canvases) {
    std::vector<CanvasDrawItem> out;
    for (const CanvasLayout::Element* element : canvases.elements()) {
        const CanvasLayout::Element& e = *element;
        if (!e.shown) continue;
        const UiLayout& layout = e.layout;
        Color tint = Color::white();
        // The tint covers graphics on the button's own object only; child elements start from
        // white again.
        if (e.button && e.button->isActiveAndEnabled()) tint = e.button->tint();
        for (const CanvasLayout::Part& part : e.graphics) {
            using Kind = CanvasLayout::Part::Kind;
            Graphic* g = part.graphic.get();
            // The handle can have gone absent since the hierarchy was gathered, so it is checked
            // before use.
            if (!g || !g->isActiveAndEnabled() || part.kind == Kind::Other) continue;
            CanvasDrawItem item;
            item.object = e.object;
            item.color = {g->color.r * tint.r, g->color.g * tint.g, g->color.b * tint.b, g->color.a * tint.a};
            Rect shown = layout.rect;
            if (part.kind == Kind::Image) {
                const auto* img = static_cast<const UiImage*>(g);
                item.kind = CanvasDrawItem::Kind::Image;
                item.picture = img->picture;
                shown = img->visiblePart(layout.rect);
                const Rect& r = layout.rect;
                // A 200 wide image whose left 50 pixels are visible gets uv {0, 0, 0.25, 1}. An
                // empty rectangle keeps the whole-picture default, as the division would be by
                // zero.
                if (r.width > 0 && r.height > 0)
                    item.uv = {(shown.x - r.x) / r.width, (shown.y - r.y) / r.height, shown.width / r.width,
                               shown.height / r.height};
            } else if (part.kind == Kind::RawImage) {
                const auto* raw = static_cast<const RawImage*>(g);
                item.kind = CanvasDrawItem::Kind::RawImage;
                item.texture = raw->texture;
                item.uv = raw->uvRect;
            } else {
                // The gathering step set the kind with a dynamic_cast, so the static casts here
                // match the real type.
                const auto* text = static_cast<const Text*>(g);
                item.kind = CanvasDrawItem::Kind::Text;
                item.text = text->text;
                item.fontSize = float(text->fontSize) * layout.pixelScale();
                item.alignment = text->alignment;
            }
            // Built from the visible part, not the full rectangle, so the quad and its uv shrink
            // together.
            item.corners = layout.corners(shown);
            out.push_back(std::move(item));
        }
    }
    return out;
}

}  // namespace skipper
