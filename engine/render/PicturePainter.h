#pragma once
// Paints a picture in code from signed-distance shapes, for PictureLibrary's builders: each shape
// is laid over what is there with its edge smoothed over one pixel. Coordinates are pixels, y down
// as the picture's rows; distances are negative inside.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace skipper {

class PicturePainter {
public:
    using Shape = std::function<float(glm::vec2)>;
    using Shade = std::function<glm::vec4(glm::vec2)>;

    explicit PicturePainter(int size) : PicturePainter(size, size) {}
    PicturePainter(int width, int height);

    void fill(const Shape& shape, const Shade& shade);
    void fill(const Shape& shape, glm::vec4 color);
    // Takes the shape out of what is there (a keyhole, a cut).
    void cut(const Shape& shape);
    Image image() const;

    static float circle(glm::vec2 p, glm::vec2 centre, float radius);
    static float roundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius);
    static float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
    static float polygon(glm::vec2 p, const std::vector<glm::vec2>& points);
    // The color darkened (below 1) or lightened by a factor, alpha kept.
    static glm::vec4 shade(glm::vec4 color, float factor);
    // A vertical gradient from `top` to `bottom` over the rows y0..y1.
    static Shade gradient(glm::vec4 top, glm::vec4 bottom, float y0, float y1);

private:
    int w_, h_;
    std::vector<glm::vec4> px_;  // straight alpha
};

}  // namespace skipper
