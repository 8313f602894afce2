/*
 * Rasterizes signed-distance shapes into a buffer of float colors, walking the whole picture once
 * per fill or cut. A fill samples the shape at each pixel's centre, turns the distance into
 * coverage and lays the shade over what is stored there, so later fills cover earlier ones; a cut
 * lowers the stored alpha by the same coverage. image() rounds the buffer to bytes and leaves it
 * as it was, so painting can go on.
 */
#include "engine/render/PicturePainter.h"

#include <algorithm>
#include <cmath>

namespace skipper {

PicturePainter::PicturePainter(int width, int height)
    : w_(width), h_(height), px_(size_t(width) * height, glm::vec4(1, 1, 1, 0)) {}

void PicturePainter::fill(const Shape& shape, const Shade& shade) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            // Coverage falls from 1 to 0 across one pixel: distance -0.5 gives 1, 0 gives 0.5, 0.5
            // gives 0.
            float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            if (cover <= 0) continue;
            glm::vec4 s = shade(p);
            float a = s.a * cover;
            glm::vec4& d = px_[size_t(y) * w_ + x];
            // Straight-alpha "over": 0.5 on 0.5 gives 0.75. The color is divided by outA, which is
            // 0 when a clear shade meets a clear pixel.
            float outA = a + d.a * (1 - a);
            glm::vec3 rgb = outA > 0 ? (glm::vec3(s) * a + glm::vec3(d) * d.a * (1 - a)) / outA : glm::vec3(s);
            d = glm::vec4(rgb, outA);
        }
}

void PicturePainter::fill(const Shape& shape, glm::vec4 color) {
    fill(shape, [color](glm::vec2) { return color; });
}

void PicturePainter::cut(const Shape& shape) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            px_[size_t(y) * w_ + x].a *= 1 - cover;
        }
}

Image PicturePainter::image() const {
    Image img(w_, h_, 4);
    for (size_t i = 0; i < px_.size(); ++i)
        for (int c = 0; c < 4; ++c)
            img.pixels[i * 4 + c] = uint8_t(std::lround(std::clamp(px_[i][c], 0.0f, 1.0f) * 255.0f));
    return img;
}

float PicturePainter::circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

float PicturePainter::roundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
    glm::vec2 q = glm::abs(p - c) - half + r;
    // Outside, the first term counts; inside, the second does, being negative there.
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float PicturePainter::segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    glm::vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float PicturePainter::polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        glm::vec2 e = v[j] - v[i], w = p - v[i];
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Each edge crossed level with p flips the sign, so an odd count ends negative, inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

glm::vec4 PicturePainter::shade(glm::vec4 c, float f) { return {glm::vec3(c) * f, c.a}; }

PicturePainter::Shade PicturePainter::gradient(glm::vec4 top, glm::vec4 bottom, float y0, float y1) {
    return [=](glm::vec2 p) { return glm::mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

}  // namespace skipper
