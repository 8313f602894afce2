/*
 * Paints side views of three vessels from distance shapes and registers a painter for each with
 * the picture library. A vessel is drawn back to front: sky card, hull, decks with windows,
 * funnels, then the sea over the foot of the hull. Since y grows downwards, a smaller y is higher
 * up.
 */
#include "game/ads/AdvertPictures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/PictureLibrary.h"
#include "engine/render/PicturePainter.h"
#include "game/presentation/Livery.h"

namespace Packages::Advertisements {

using P = skipper::PicturePainter;

namespace {
constexpr float kWaterline = 188;

// Everything below the waterline of a shape.
float below(glm::vec2 q, float shape) { return std::max(shape, kWaterline - 6 - q.y); }
}  // namespace

skipper::Image AdvertPictures::vessel(int index) {
    P p(kWidth, kHeight);
    const float W = kWidth, H = kHeight;
    // A card with round corners, so its outline shows on any background.
    auto card = [&](glm::vec2 q) { return P::roundedBox(q, {W / 2, H / 2}, {W / 2, H / 2}, 18); };
    p.fill(card, P::gradient({0.42f, 0.62f, 0.88f, 1}, {0.82f, 0.89f, 0.95f, 1}, 0, kWaterline));

    // Index 0 gives length 300, x0 = 106 and x1 = 406. Index 2 gives 420, 46 and 466, so its bow
    // tip at x1 + 22 = 488 still fits the width of 512.
    const float length = 300 + 60 * float(index), x0 = W / 2 - length / 2, x1 = W / 2 + length / 2;
    const float deck = kWaterline - 34 - 4 * float(index);
    const std::vector<glm::vec2> hull{
        {x0, deck}, {x1 + 22, deck - 8}, {x1 - 12, kWaterline + 14}, {x0 + 8, kWaterline + 14}};
    auto hullShape = [&](glm::vec2 q) { return P::polygon(q, hull); };
    p.fill(hullShape, Livery::kNavy);
    // The max of two shapes keeps only their overlap. The white strip is 7 high at the stern and
    // 15 at the bow, where the hull's top edge rises by 8.
    p.fill([&](glm::vec2 q) { return std::max(hullShape(q), q.y - (deck + 7)); }, Livery::kWhite);
    // Colours the hull from y = 182 down. The sea later covers it from 190, so a strip 8 high
    // stays in sight.
    p.fill([&](glm::vec2 q) { return below(q, hullShape(q)); }, Livery::kAntifouling);

    // Decks of the superstructure, each a little shorter, with a row of windows.
    const int decks = index == 0 ? 2 : 3;
    const float deckHeight = 22;
    float top = deck;
    for (int d = 0; d < decks; ++d) {
        const float half = length * (0.36f - 0.06f * float(d));
        const float cx = W / 2 - length * 0.06f;
        const float cy = top - deckHeight / 2;
        p.fill([&](glm::vec2 q) { return P::roundedBox(q, {cx, cy}, {half, deckHeight / 2}, 3); }, Livery::kWhite);
        // For the lowest deck of index 0, cx is 238 and half is 108: x starts at 142 and steps by
        // 18 while below 336, which gives 11 windows.
        for (float x = cx - half + 12; x < cx + half - 10; x += 18)
            p.fill([&](glm::vec2 q) { return P::roundedBox(q, {x + 4, cy - 1}, {5, 4.5f}, 1.5f); }, Livery::kWindow);
        top -= deckHeight;
    }
    const int funnels = index == 2 ? 2 : 1;
    for (int f = 0; f < funnels; ++f) {
        const float fx = W / 2 - length * (0.08f + 0.12f * float(f));
        // The loop above left top at the roof of the highest deck. The funnel spans top - 38 to
        // top + 2, so it overlaps the roof slightly and leaves no gap.
        p.fill([&](glm::vec2 q) { return P::roundedBox(q, {fx, top - 18}, {11, 20}, 3); }, Livery::kFunnel);
        p.fill([&](glm::vec2 q) { return P::roundedBox(q, {fx, top - 34}, {11, 5}, 2); }, Livery::kSoot);
    }

    // The sea in front of the hull, with a bow wave.
    p.fill([&](glm::vec2 q) { return std::max(card(q), kWaterline + 2 - q.y); },
           P::gradient({0.10f, 0.38f, 0.58f, 1}, {0.04f, 0.20f, 0.34f, 1}, kWaterline, H));
    p.fill(
        [&](glm::vec2 q) {
            return P::segment(q, {x1 - 30, kWaterline + 3}, {x1 + 18, kWaterline + 2}, 2.5f);
        },
        glm::vec4(1, 1, 1, 0.85f));
    p.fill(
        [&](glm::vec2 q) {
            return P::segment(q, {x0 - 30, kWaterline + 5}, {x0 + 20, kWaterline + 4}, 2);
        },
        glm::vec4(1, 1, 1, 0.6f));
    return p.image();
}

void AdvertPictures::definePictures() {
    // Each painter holds its own copy of i, so it draws the right vessel even when it runs after
    // the loop.
    for (int i = 0; i < 3; ++i)
        skipper::PictureLibrary::define("advert_vessel_" + std::to_string(i),
                                        [i] { return AdvertPictures::vessel(i); });
}

}  // namespace Packages::Advertisements
