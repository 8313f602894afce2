/*
 * Draws the game's interface pictures in code, with no image files, and registers them by name. A
 * picture starts as a painter of a fixed pixel size, is built up from back to front by fills, and
 * is handed back as an image. A fill takes a function that gives a signed distance to a shape,
 * negative inside, so the larger of two distances intersects shapes, the smaller joins them, and
 * subtracting a number grows the outline by about that many pixels. Positions are in pixels with y
 * running down. The drawing functions share no state, and definePictures gives the library the
 * functions themselves rather than finished images.
 */
#include "game/presentation/GamePictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/PictureLibrary.h"
#include "engine/render/PicturePainter.h"

using skipper::Image;
using skipper::PictureLibrary;
using P = skipper::PicturePainter;

namespace {
constexpr float kPi = 3.14159265358979f;

// Ten corners 36 degrees apart, alternating between the two radii, in order around the outline so
// that they can serve directly as a polygon. The first is at -90 degrees, which is straight up
// because y runs down.
std::vector<glm::vec2> starPoints(glm::vec2 c, float outer, float inner) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + float(i) * kPi / 5;
        float r = i % 2 ? inner : outer;
        v.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return v;
}

void speaker(P& p) {
    const std::vector<glm::vec2> v{{16, 48}, {38, 48}, {66, 22}, {66, 106}, {38, 80}, {16, 80}};
    // Growing the outline by 2 also softens the polygon's sharp corners.
    p.fill([&](glm::vec2 q) { return P::polygon(q, v) - 2; }, glm::vec4(1, 1, 1, 1));
}

}  // namespace

Image GamePictures::star(bool lit) {
    P p(128);
    // The centre sits below the middle of the 128 square because a five-pointed star reaches
    // further up than down: with radius 62 its top tip is at y 6 and its two lowest tips are near
    // y 118.
    const glm::vec2 c(64, 68);
    const auto outer = starPoints(c, 62, 27), inner = starPoints(c, 50, 21);
    const glm::vec4 rim = lit ? glm::vec4(0.80f, 0.45f, 0.05f, 1) : glm::vec4(0.30f, 0.31f, 0.34f, 1);
    const glm::vec4 top = lit ? glm::vec4(1.0f, 0.93f, 0.45f, 1) : glm::vec4(0.62f, 0.64f, 0.68f, 1);
    const glm::vec4 bottom = lit ? glm::vec4(1.0f, 0.70f, 0.10f, 1) : glm::vec4(0.45f, 0.47f, 0.51f, 1);
    // The rim is just the larger star left showing around the smaller one, so it has to be painted
    // first.
    p.fill([&](glm::vec2 q) { return P::polygon(q, outer) - 1.5f; }, rim);
    p.fill([&](glm::vec2 q) { return P::polygon(q, inner); }, P::gradient(top, bottom, 20, 110));
    return p.image();
}

Image GamePictures::lock() {
    P p(128);
    const glm::vec4 metal(0.55f, 0.58f, 0.63f, 1), body(0.98f, 0.76f, 0.20f, 1);
    // The shackle: the upper half of a ring, with straight legs into the body.
    p.fill(
        [&](glm::vec2 q) {
            // A band around radius 26, 8 to either side, so it covers radii 18 to 34.
            float ring = std::abs(glm::length(q - glm::vec2(64, 48)) - 26) - 8;
            // Keeps only what lies above y 48, the ring's centre.
            float upper = std::max(ring, q.y - 48);
            // The legs stand at 64 - 26 and 64 + 26 with the band's own half width, so they
            // continue the ring without a step. They end at y 66, below the body's top edge at y
            // 54, and the body painted next hides the ends.
            float legs = std::min(P::segment(q, {38, 48}, {38, 66}, 8), P::segment(q, {90, 48}, {90, 66}, 8));
            return std::min(upper, legs);
        },
        metal);
    // The darker box spans y 54 to 122 and the lighter one over it y 55 to 117, which leaves a
    // thick dark edge at the bottom and a thin one at the top.
    p.fill([&](glm::vec2 q) { return P::roundedBox(q, {64, 88}, {42, 34}, 10); }, P::shade(body, 0.75f));
    p.fill(
        [&](glm::vec2 q) {
            return P::roundedBox(q, {64, 86}, {39, 31}, 8);
        },
        P::gradient(body, P::shade(body, 0.88f), 56, 118));
    p.fill(
        [&](glm::vec2 q) {
            // The keyhole: a round hole joined to a narrower slot below it.
            return std::min(P::circle(q, {64, 82}, 9), P::segment(q, {64, 84}, {64, 104}, 4));
        },
        glm::vec4(0.25f, 0.18f, 0.06f, 1));
    return p.image();
}

Image GamePictures::wheel() {
    P p(256);
    const glm::vec2 c(128, 128);
    const glm::vec4 wood(0.55f, 0.32f, 0.14f, 1), dark(0.33f, 0.18f, 0.07f, 1), brass(0.92f, 0.72f, 0.30f, 1);
    // Eight spokes right through, ending in turned handles past the rim.
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * kPi / 4;
        glm::vec2 d(std::cos(a), std::sin(a));
        // Dark shapes go down first and slightly thinner wood goes over them, which leaves a dark
        // outline. The handles end at 118 + 8.5 = 126.5 from the centre, just inside the picture's
        // half width of 128.
        p.fill([&](glm::vec2 q) { return P::segment(q, c, c + d * 100.0f, 6.5f); }, dark);
        p.fill([&](glm::vec2 q) { return P::segment(q, c + d * 100.0f, c + d * 118.0f, 8.5f); }, dark);
        p.fill([&](glm::vec2 q) { return P::segment(q, c + d * 101.0f, c + d * 117.0f, 6.5f); }, wood);
        p.fill([&](glm::vec2 q) { return P::segment(q, c, c + d * 98.0f, 4.5f); }, wood);
    }
    // The rim and then the hub come after the spokes, to cover the places where these cross the
    // rim and meet in the middle.
    p.fill([&](glm::vec2 q) { return std::abs(glm::length(q - c) - 86) - 13; }, dark);
    p.fill([&](glm::vec2 q) { return std::abs(glm::length(q - c) - 86) - 10; }, wood);
    p.fill([&](glm::vec2 q) { return std::abs(glm::length(q - c) - 89) - 2; }, P::shade(wood, 1.25f));
    p.fill([&](glm::vec2 q) { return P::circle(q, c, 26); }, dark);
    p.fill([&](glm::vec2 q) { return P::circle(q, c, 23); }, brass);
    p.fill([&](glm::vec2 q) { return P::circle(q, c, 10); }, P::shade(brass, 0.7f));
    // The king spoke, marked red at the rim and handle: eight even spokes look the same every 45
    // degrees, so without it a wheel turned 90 degrees reads as centred.
    const glm::vec4 red(0.85f, 0.12f, 0.10f, 1);
    // Negative y is up, so this covers the handle of the spoke at 270 degrees, dark outline
    // included.
    p.fill([&](glm::vec2 q) { return P::segment(q, c + glm::vec2(0, -100), c + glm::vec2(0, -118), 8.5f); }, red);
    p.fill(
        [&](glm::vec2 q) {
            // The part of the rim band within 14 pixels of the vertical through the centre. The
            // last term keeps only what is at least 60 above the centre; without it the bottom of
            // the rim would be red too.
            return std::max({std::abs(glm::length(q - c) - 86) - 12, std::abs(q.x - c.x) - 14, q.y - c.y + 60});
        },
        red);
    return p.image();
}

Image GamePictures::lever() {
    P p(128);
    p.fill([&](glm::vec2 q) { return P::segment(q, {64, 40}, {64, 120}, 8); }, glm::vec4(0.35f, 0.36f, 0.40f, 1));
    p.fill([&](glm::vec2 q) { return P::segment(q, {64, 40}, {64, 118}, 5); }, glm::vec4(0.70f, 0.72f, 0.76f, 1));
    // The knob comes after the shaft and hides its top end.
    p.fill([&](glm::vec2 q) { return P::circle(q, {64, 30}, 24); }, glm::vec4(0.55f, 0.06f, 0.06f, 1));
    p.fill(
        [&](glm::vec2 q) {
            return P::circle(q, {64, 30}, 21);
        },
        P::gradient({0.95f, 0.25f, 0.2f, 1}, {0.70f, 0.08f, 0.06f, 1}, 10, 50));
    p.fill([&](glm::vec2 q) { return P::circle(q, {56, 22}, 6); }, glm::vec4(1, 1, 1, 0.45f));
    return p.image();
}

Image GamePictures::arrow() {
    P p(128);
    const std::vector<glm::vec2> v{{14, 50}, {70, 50}, {70, 20}, {116, 64}, {70, 108}, {70, 78}, {14, 78}};
    p.fill([&](glm::vec2 q) { return P::polygon(q, v) - 1; }, glm::vec4(1, 1, 1, 1));
    return p.image();
}

Image GamePictures::sound(bool on) {
    P p(128);
    speaker(p);
    if (on) {
        for (float r : {20.0f, 38.0f}) {
            p.fill(
                [&, r](glm::vec2 q) {
                    float ring = std::abs(glm::length(q - glm::vec2(68, 64)) - r) - 4.5f;
                    // Only the part facing right, an arc of about 100 degrees.
                    glm::vec2 d = glm::normalize(q - glm::vec2(68, 64));
                    // d.x is the cosine of the angle from straight right, so 0.62 allows about 52
                    // degrees up and down. The factor 40 brings the cosine difference roughly to
                    // the scale of pixels, to be comparable with the ring's distance.
                    return std::max(ring, (0.62f - d.x) * 40.0f);
                },
                glm::vec4(1, 1, 1, 1));
        }
    } else {
        p.fill(
            [&](glm::vec2 q) {
                return std::min(P::segment(q, {82, 46}, {114, 82}, 5), P::segment(q, {82, 82}, {114, 46}, 5));
            },
            glm::vec4(1, 1, 1, 1));
    }
    return p.image();
}

Image GamePictures::coin() {
    P p(128);
    const glm::vec2 c(64, 64);
    p.fill([&](glm::vec2 q) { return P::circle(q, c, 60); }, glm::vec4(0.78f, 0.50f, 0.05f, 1));
    p.fill([&](glm::vec2 q) { return P::circle(q, c, 55); },
           P::gradient({1.0f, 0.90f, 0.40f, 1}, {0.96f, 0.66f, 0.10f, 1}, 10, 118));
    // The absolute value turns the disc's distance into the distance from its edge, giving a ring
    // 5 pixels wide at radius 43.
    p.fill([&](glm::vec2 q) { return std::abs(P::circle(q, c, 43)) - 2.5f; }, glm::vec4(0.85f, 0.56f, 0.08f, 1));
    // The 3 pixels down balance the star by eye: its tips then run from y 37 to about y 91,
    // centred on 64.
    const auto s = starPoints(c + glm::vec2(0, 3), 30, 13);
    p.fill([&](glm::vec2 q) { return P::polygon(q, s); }, glm::vec4(0.88f, 0.60f, 0.10f, 1));
    return p.image();
}

// The engine-order telegraph's face, portrait: the lever turns about a point at 23% of the width and
// half the height, over a dial whose upper half is ahead (green) and lower half astern (red).
Image GamePictures::telegraph() {
    P p(192, 294);
    const glm::vec2 c(96, 147), pivot(44, 147);
    const glm::vec4 brass(0.86f, 0.66f, 0.28f, 1), face(0.13f, 0.17f, 0.24f, 1);
    p.fill([&](glm::vec2 q) { return P::roundedBox(q, c, {94, 145}, 22); }, P::shade(brass, 0.7f));
    p.fill([&](glm::vec2 q) { return P::roundedBox(q, c, {90, 141}, 19); }, brass);
    p.fill(
        [&](glm::vec2 q) {
            return P::roundedBox(q, c, {84, 135}, 15);
        },
        P::gradient(P::shade(face, 1.25f), face, 12, 282));
    auto sector = [&](float from, float to, float r0, float r1) {
        // Captures by value because the returned function outlives this call's parameters.
        return [=](glm::vec2 q) {
            glm::vec2 d = q - pivot;
            // With radii 70 and 98 this is a band 14 to either side of 84.
            float ring = std::abs(glm::length(d) - (r0 + r1) * 0.5f) - (r1 - r0) * 0.5f;
            float a = std::atan2(d.y, d.x);  // 0 to the right, positive downward
            float mid = (from + to) * 0.5f, half = (to - from) * 0.5f;
            // The angle beyond the sector's edge times the radius is an arc length, so both terms
            // are in pixels. The angles used stay within a quarter turn of straight right, clear
            // of the jump atan2 makes on the left.
            return std::max(ring, (std::abs(a - mid) - half) * glm::length(d));
        };
    };
    p.fill(sector(-kPi / 2, -0.05f, 70, 98), glm::vec4(0.22f, 0.62f, 0.30f, 1));
    p.fill(sector(0.05f, kPi / 2, 70, 98), glm::vec4(0.78f, 0.22f, 0.18f, 1));
    // The stop mark fills the gap of 0.1 radians left between the two sectors, about 8 pixels at
    // radius 84, and sticks out 4 pixels past them on both sides.
    p.fill(sector(-0.05f, 0.05f, 66, 102), glm::vec4(0.95f, 0.95f, 0.92f, 1));
    // Seven ticks: full, half, slow ahead, stop, slow, half, full astern.
    for (int i = 0; i < 7; ++i) {
        // Steps of 30 degrees from straight up to straight down; i = 3 gives 0, level with the
        // stop mark.
        float a = -kPi / 2 + float(i) * kPi / 6;
        glm::vec2 d(std::cos(a), std::sin(a));
        p.fill([&](glm::vec2 q) { return P::segment(q, pivot + d * 102.0f, pivot + d * 114.0f, 2.2f); }, brass);
    }
    p.fill([&](glm::vec2 q) { return P::circle(q, pivot, 14); }, P::shade(brass, 0.7f));
    p.fill([&](glm::vec2 q) { return P::circle(q, pivot, 11); }, brass);
    return p.image();
}

void GamePictures::definePictures() {
    PictureLibrary::define(
        "button_blue",
        [] {
            return PictureLibrary::button({0.22f, 0.56f, 0.93f, 1});
        },
        36);
    PictureLibrary::define(
        "button_green",
        [] {
            return PictureLibrary::button({0.30f, 0.76f, 0.32f, 1});
        },
        36);
    // The lambdas fix the argument of functions that take one; those without parameters are passed
    // directly.
    PictureLibrary::define("star_on", [] { return GamePictures::star(true); });
    PictureLibrary::define("star_off", [] { return GamePictures::star(false); });
    PictureLibrary::define("lock", &GamePictures::lock);
    PictureLibrary::define("wheel", &GamePictures::wheel);
    PictureLibrary::define("lever", &GamePictures::lever);
    PictureLibrary::define("telegraph", &GamePictures::telegraph);
    PictureLibrary::define("arrow", &GamePictures::arrow);
    PictureLibrary::define("sound_on", [] { return GamePictures::sound(true); });
    PictureLibrary::define("sound_off", [] { return GamePictures::sound(false); });
    PictureLibrary::define("coin", &GamePictures::coin);
    // Other spellings scenes use.
    PictureLibrary::alias("star", "star_on");
    PictureLibrary::alias("starLit", "star_on");
    PictureLibrary::alias("starUnlit", "star_off");
    PictureLibrary::alias("buttonBlue", "button_blue");
    PictureLibrary::alias("buttonGreen", "button_green");
    PictureLibrary::alias("soundOn", "sound_on");
    PictureLibrary::alias("soundOff", "sound_off");
}
