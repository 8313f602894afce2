#pragma once
// One graphic of a canvas to draw, in screen pixels (bottom-left origin); the canvas system lists
// them in draw order.
#include <array>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Rect.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ResolvedTexture.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"

namespace skipper {

class SceneObject;

struct CanvasDrawItem {
    enum class Kind { Image, RawImage, Text };
    Kind kind = Kind::Image;
    Handle<SceneObject> object;
    std::array<glm::vec2, 4> corners{};  // bottom-left, top-left, top-right, bottom-right
    Rect uv{0, 0, 1, 1};                 // part of the picture or texture shown (fill, uvRect)
    Color color;                         // the graphic's color times its button's tint
    Picture picture;
    Texture texture;
    ResolvedTexture shown;  // the picture's or texture's, filled in by the renderer
    std::string text;
    float fontSize = 0;  // pixels
    TextAlignment alignment = TextAlignment::UpperLeft;
};

}  // namespace skipper
