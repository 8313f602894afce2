#pragma once
// What to draw of laid-out canvases, in draw order: each enabled graphic of each element (images
// with their fill, raw images, texts sized to the screen), colored by its button's tint.
#include <vector>

#include "engine/ui/CanvasDrawItem.h"

namespace skipper {

class CanvasLayout;

std::vector<CanvasDrawItem> canvasDrawList(const CanvasLayout& layout);

}  // namespace skipper
