#include "engine/render/PictureLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <glm/glm.hpp>

namespace skipper {

namespace {
constexpr float kPi = 3.14159265358979f;

// Signed distances in pixels (negative inside), y down as the picture's rows.
float circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

float roundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
    glm::vec2 q = glm::abs(p - c) - half + r;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    glm::vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        glm::vec2 e = v[j] - v[i], w = p - v[i];
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<glm::vec2> starPoints(glm::vec2 c, float outer, float inner) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + float(i) * kPi / 5;
        float r = i % 2 ? inner : outer;
        v.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return v;
}

// A picture being painted, straight alpha in floats.
class Painter {
public:
    explicit Painter(int size) : Painter(size, size) {}
    Painter(int width, int height) : w_(width), h_(height), px_(size_t(width) * height, glm::vec4(1, 1, 1, 0)) {}

    using Shape = std::function<float(glm::vec2)>;
    using Shade = std::function<glm::vec4(glm::vec2)>;

    // Lays a shape over what is there; the edge is smoothed over one pixel.
    void fill(const Shape& shape, const Shade& shade) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
                if (cover <= 0) continue;
                glm::vec4 s = shade(p);
                float a = s.a * cover;
                glm::vec4& d = px_[size_t(y) * w_ + x];
                float outA = a + d.a * (1 - a);
                glm::vec3 rgb = outA > 0 ? (glm::vec3(s) * a + glm::vec3(d) * d.a * (1 - a)) / outA : glm::vec3(s);
                d = glm::vec4(rgb, outA);
            }
    }
    void fill(const Shape& shape, glm::vec4 colour) {
        fill(shape, [colour](glm::vec2) { return colour; });
    }
    // Takes the shape out of what is there (a keyhole, a cut).
    void cut(const Shape& shape) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
                px_[size_t(y) * w_ + x].a *= 1 - cover;
            }
    }

    Image image() const {
        Image img(w_, h_, 4);
        for (size_t i = 0; i < px_.size(); ++i)
            for (int c = 0; c < 4; ++c)
                img.pixels[i * 4 + c] = uint8_t(std::lround(std::clamp(px_[i][c], 0.0f, 1.0f) * 255.0f));
        return img;
    }
private:
    int w_, h_;
    std::vector<glm::vec4> px_;
};

glm::vec4 shade(glm::vec4 c, float f) { return {glm::vec3(c) * f, c.a}; }

// A vertical gradient from `top` to `bottom` over the rows y0..y1.
Painter::Shade gradient(glm::vec4 top, glm::vec4 bottom, float y0, float y1) {
    return [=](glm::vec2 p) { return glm::mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Image panel() {
    Painter p(128);
    const glm::vec2 c(64, 64);
    p.fill([&](glm::vec2 q) { return roundedBox(q, c, {62, 62}, 26); }, glm::vec4(0.78f, 0.80f, 0.84f, 1));
    p.fill([&](glm::vec2 q) { return roundedBox(q, c, {59, 59}, 23); }, gradient({1, 1, 1, 1}, {0.93f, 0.94f, 0.96f, 1}, 4, 124));
    return p.image();
}

Image button(glm::vec4 face) {
    Painter p(128);
    const glm::vec2 c(64, 64);
    // A darker lip along the bottom makes it read as something to press.
    p.fill([&](glm::vec2 q) { return roundedBox(q, c + glm::vec2(0, 2), {62, 61}, 30); }, shade(face, 0.62f));
    p.fill([&](glm::vec2 q) { return roundedBox(q, c - glm::vec2(0, 3), {62, 59}, 30); },
           gradient(face, shade(face, 0.84f), 6, 118));
    p.fill([&](glm::vec2 q) { return roundedBox(q, c - glm::vec2(0, 26), {50, 26}, 24); },
           gradient({1, 1, 1, 0.35f}, {1, 1, 1, 0.0f}, 8, 60));
    return p.image();
}

Image star(bool lit) {
    Painter p(128);
    const glm::vec2 c(64, 68);
    const auto outer = starPoints(c, 62, 27), inner = starPoints(c, 50, 21);
    const glm::vec4 rim = lit ? glm::vec4(0.80f, 0.45f, 0.05f, 1) : glm::vec4(0.30f, 0.31f, 0.34f, 1);
    const glm::vec4 top = lit ? glm::vec4(1.0f, 0.93f, 0.45f, 1) : glm::vec4(0.62f, 0.64f, 0.68f, 1);
    const glm::vec4 bottom = lit ? glm::vec4(1.0f, 0.70f, 0.10f, 1) : glm::vec4(0.45f, 0.47f, 0.51f, 1);
    p.fill([&](glm::vec2 q) { return polygon(q, outer) - 1.5f; }, rim);
    p.fill([&](glm::vec2 q) { return polygon(q, inner); }, gradient(top, bottom, 20, 110));
    return p.image();
}

Image lock() {
    Painter p(128);
    const glm::vec4 metal(0.55f, 0.58f, 0.63f, 1), body(0.98f, 0.76f, 0.20f, 1);
    // The shackle: the upper half of a ring, with straight legs into the body.
    p.fill([&](glm::vec2 q) {
        float ring = std::abs(glm::length(q - glm::vec2(64, 48)) - 26) - 8;
        float upper = std::max(ring, q.y - 48);
        float legs = std::min(segment(q, {38, 48}, {38, 66}, 8), segment(q, {90, 48}, {90, 66}, 8));
        return std::min(upper, legs);
    }, metal);
    p.fill([&](glm::vec2 q) { return roundedBox(q, {64, 88}, {42, 34}, 10); }, shade(body, 0.75f));
    p.fill([&](glm::vec2 q) { return roundedBox(q, {64, 86}, {39, 31}, 8); }, gradient(body, shade(body, 0.88f), 56, 118));
    p.fill([&](glm::vec2 q) { return std::min(circle(q, {64, 82}, 9), segment(q, {64, 84}, {64, 104}, 4)); },
           glm::vec4(0.25f, 0.18f, 0.06f, 1));
    return p.image();
}

Image wheel() {
    Painter p(256);
    const glm::vec2 c(128, 128);
    const glm::vec4 wood(0.55f, 0.32f, 0.14f, 1), dark(0.33f, 0.18f, 0.07f, 1), brass(0.92f, 0.72f, 0.30f, 1);
    // Eight spokes right through, ending in turned handles past the rim.
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * kPi / 4;
        glm::vec2 d(std::cos(a), std::sin(a));
        p.fill([&](glm::vec2 q) { return segment(q, c, c + d * 100.0f, 6.5f); }, dark);
        p.fill([&](glm::vec2 q) { return segment(q, c + d * 100.0f, c + d * 118.0f, 8.5f); }, dark);
        p.fill([&](glm::vec2 q) { return segment(q, c + d * 101.0f, c + d * 117.0f, 6.5f); }, wood);
        p.fill([&](glm::vec2 q) { return segment(q, c, c + d * 98.0f, 4.5f); }, wood);
    }
    p.fill([&](glm::vec2 q) { return std::abs(glm::length(q - c) - 86) - 13; }, dark);
    p.fill([&](glm::vec2 q) { return std::abs(glm::length(q - c) - 86) - 10; }, wood);
    p.fill([&](glm::vec2 q) { return std::abs(glm::length(q - c) - 89) - 2; }, shade(wood, 1.25f));
    p.fill([&](glm::vec2 q) { return circle(q, c, 26); }, dark);
    p.fill([&](glm::vec2 q) { return circle(q, c, 23); }, brass);
    p.fill([&](glm::vec2 q) { return circle(q, c, 10); }, shade(brass, 0.7f));
    // The king spoke, marked red at the rim and handle: eight even spokes look the same every 45
    // degrees, so without it a wheel turned 90 degrees reads as centred.
    const glm::vec4 red(0.85f, 0.12f, 0.10f, 1);
    p.fill([&](glm::vec2 q) { return segment(q, c + glm::vec2(0, -100), c + glm::vec2(0, -118), 8.5f); }, red);
    p.fill([&](glm::vec2 q) { return std::max({std::abs(glm::length(q - c) - 86) - 12, std::abs(q.x - c.x) - 14, q.y - c.y + 60}); }, red);
    return p.image();
}

Image lever() {
    Painter p(128);
    p.fill([&](glm::vec2 q) { return segment(q, {64, 40}, {64, 120}, 8); }, glm::vec4(0.35f, 0.36f, 0.40f, 1));
    p.fill([&](glm::vec2 q) { return segment(q, {64, 40}, {64, 118}, 5); }, glm::vec4(0.70f, 0.72f, 0.76f, 1));
    p.fill([&](glm::vec2 q) { return circle(q, {64, 30}, 24); }, glm::vec4(0.55f, 0.06f, 0.06f, 1));
    p.fill([&](glm::vec2 q) { return circle(q, {64, 30}, 21); }, gradient({0.95f, 0.25f, 0.2f, 1}, {0.70f, 0.08f, 0.06f, 1}, 10, 50));
    p.fill([&](glm::vec2 q) { return circle(q, {56, 22}, 6); }, glm::vec4(1, 1, 1, 0.45f));
    return p.image();
}

Image arrow() {
    Painter p(128);
    const std::vector<glm::vec2> v{{14, 50}, {70, 50}, {70, 20}, {116, 64}, {70, 108}, {70, 78}, {14, 78}};
    p.fill([&](glm::vec2 q) { return polygon(q, v) - 1; }, glm::vec4(1, 1, 1, 1));
    return p.image();
}

void speaker(Painter& p) {
    const std::vector<glm::vec2> v{{16, 48}, {38, 48}, {66, 22}, {66, 106}, {38, 80}, {16, 80}};
    p.fill([&](glm::vec2 q) { return polygon(q, v) - 2; }, glm::vec4(1, 1, 1, 1));
}

Image sound(bool on) {
    Painter p(128);
    speaker(p);
    if (on) {
        for (float r : {20.0f, 38.0f}) {
            p.fill([&, r](glm::vec2 q) {
                float ring = std::abs(glm::length(q - glm::vec2(68, 64)) - r) - 4.5f;
                // Only the part facing right, an arc of about 100 degrees.
                glm::vec2 d = glm::normalize(q - glm::vec2(68, 64));
                return std::max(ring, (0.62f - d.x) * 40.0f);
            }, glm::vec4(1, 1, 1, 1));
        }
    } else {
        p.fill([&](glm::vec2 q) {
            return std::min(segment(q, {82, 46}, {114, 82}, 5), segment(q, {82, 82}, {114, 46}, 5));
        }, glm::vec4(1, 1, 1, 1));
    }
    return p.image();
}

Image coin() {
    Painter p(128);
    const glm::vec2 c(64, 64);
    p.fill([&](glm::vec2 q) { return circle(q, c, 60); }, glm::vec4(0.78f, 0.50f, 0.05f, 1));
    p.fill([&](glm::vec2 q) { return circle(q, c, 55); }, gradient({1.0f, 0.90f, 0.40f, 1}, {0.96f, 0.66f, 0.10f, 1}, 10, 118));
    p.fill([&](glm::vec2 q) { return std::abs(circle(q, c, 43)) - 2.5f; }, glm::vec4(0.85f, 0.56f, 0.08f, 1));
    const auto s = starPoints(c + glm::vec2(0, 3), 30, 13);
    p.fill([&](glm::vec2 q) { return polygon(q, s); }, glm::vec4(0.88f, 0.60f, 0.10f, 1));
    return p.image();
}

// The engine-order telegraph's face, portrait: the lever turns about a point at 23% of the width and
// half the height, over a dial whose upper half is ahead (green) and lower half astern (red).
Image telegraph() {
    Painter p(192, 294);
    const glm::vec2 c(96, 147), pivot(44, 147);
    const glm::vec4 brass(0.86f, 0.66f, 0.28f, 1), face(0.13f, 0.17f, 0.24f, 1);
    p.fill([&](glm::vec2 q) { return roundedBox(q, c, {94, 145}, 22); }, shade(brass, 0.7f));
    p.fill([&](glm::vec2 q) { return roundedBox(q, c, {90, 141}, 19); }, brass);
    p.fill([&](glm::vec2 q) { return roundedBox(q, c, {84, 135}, 15); }, gradient(shade(face, 1.25f), face, 12, 282));
    auto sector = [&](float from, float to, float r0, float r1) {
        return [=](glm::vec2 q) {
            glm::vec2 d = q - pivot;
            float ring = std::abs(glm::length(d) - (r0 + r1) * 0.5f) - (r1 - r0) * 0.5f;
            float a = std::atan2(d.y, d.x);  // 0 to the right, positive downward
            float mid = (from + to) * 0.5f, half = (to - from) * 0.5f;
            return std::max(ring, (std::abs(a - mid) - half) * glm::length(d));
        };
    };
    p.fill(sector(-kPi / 2, -0.05f, 70, 98), glm::vec4(0.22f, 0.62f, 0.30f, 1));
    p.fill(sector(0.05f, kPi / 2, 70, 98), glm::vec4(0.78f, 0.22f, 0.18f, 1));
    p.fill(sector(-0.05f, 0.05f, 66, 102), glm::vec4(0.95f, 0.95f, 0.92f, 1));
    // Seven ticks: full, half, slow ahead, stop, slow, half, full astern.
    for (int i = 0; i < 7; ++i) {
        float a = -kPi / 2 + float(i) * kPi / 6;
        glm::vec2 d(std::cos(a), std::sin(a));
        p.fill([&](glm::vec2 q) { return segment(q, pivot + d * 102.0f, pivot + d * 114.0f, 2.2f); }, brass);
    }
    p.fill([&](glm::vec2 q) { return circle(q, pivot, 14); }, shade(brass, 0.7f));
    p.fill([&](glm::vec2 q) { return circle(q, pivot, 11); }, brass);
    return p.image();
}

Image disc() {
    Painter p(128);
    p.fill([&](glm::vec2 q) { return circle(q, {64, 64}, 62); }, glm::vec4(1, 1, 1, 1));
    return p.image();
}

const std::map<std::string, PictureLibrary::Art>& library() {
    static const auto* lib = [] {
        auto* m = new std::map<std::string, PictureLibrary::Art>();
        auto add = [&](const char* name, Image image, int border = 0) { (*m)[name] = {name, std::move(image), border}; };
        add("panel", panel(), 32);
        add("button", button({0.96f, 0.96f, 0.97f, 1}), 36);
        add("button_blue", button({0.22f, 0.56f, 0.93f, 1}), 36);
        add("button_green", button({0.30f, 0.76f, 0.32f, 1}), 36);
        add("star_on", star(true));
        add("star_off", star(false));
        add("lock", lock());
        add("wheel", wheel());
        add("lever", lever());
        add("telegraph", telegraph());
        add("arrow", arrow());
        add("sound_on", sound(true));
        add("sound_off", sound(false));
        add("coin", coin());
        add("circle", disc());
        return m;
    }();
    return *lib;
}

// Other spellings scenes use.
const std::map<std::string, std::string> kAliases{
    {"star", "star_on"},         {"starLit", "star_on"},     {"starUnlit", "star_off"},
    {"buttonBlue", "button_blue"}, {"buttonGreen", "button_green"}, {"soundOn", "sound_on"},
    {"soundOff", "sound_off"},
};
}  // namespace

const PictureLibrary::Art* PictureLibrary::find(const std::string& name) {
    const auto& lib = library();
    auto alias = kAliases.find(name);
    auto it = lib.find(alias == kAliases.end() ? name : alias->second);
    return it == lib.end() ? nullptr : &it->second;
}

std::vector<std::string> PictureLibrary::names() {
    std::vector<std::string> out;
    for (auto& [name, art] : library()) out.push_back(name);
    return out;
}

std::string PictureLibrary::namesText() {
    std::string s;
    for (auto& n : names()) s += (s.empty() ? "" : ", ") + n;
    return s;
}

}  // namespace skipper
