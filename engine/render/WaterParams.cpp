/*
 * Packs a sea surface, the wakes on it and the shore foam near the camera into one SeaParams.
 * waterParams copies the surface's own values, then addWakes and addShores fill fixed-size arrays.
 * When an array is full, the wakes left out are the last in the given order, the shores left out
 * the farthest. World x and z become the x and y of the 2D vectors.
 */
#include "engine/render/WaterParams.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/render/SeaSurface.h"
#include "engine/render/ShoreFoam.h"
#include "engine/render/Wake.h"

namespace skipper {

namespace {
glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

void addWakes(SeaParams& s, const std::vector<const Wake*>& wakes) {
    for (const Wake* w : wakes) {
        if (s.wakeCount == SeaParams::kMaxWakes) break;
        const float strength = w->strength(), rest = std::clamp(w->restFoam, 0.0f, 1.0f);
        const glm::vec3 at = w->transform().position();
        const glm::vec3 ahead = w->transform().forward() * (w->astern() ? -1.0f : 1.0f);
        // A wake without foam takes no slot. One pointing straight up or down has no heading on
        // the water, and normalizing it would divide by almost zero.
        if (!(strength > 0.0f || rest > 0.0f) || glm::length(glm::vec2(ahead.x, ahead.z)) < 1e-4f) continue;
        SeaParams::Wake& out = s.wakes[size_t(s.wakeCount++)];
        out.position = {at.x, at.z};
        out.forward = glm::normalize(glm::vec2(ahead.x, ahead.z));
        out.strength = strength;
        out.length = w->length;
        out.beam = w->beam;
        out.rest = rest;
    }
}

void addShores(SeaParams& sea, const std::vector<const ShoreFoam*>& shores, glm::vec3 cameraPos) {
    struct Near {
        float distance;
        SeaParams::Shore shore;
    };
    std::vector<Near> found;
    for (const ShoreFoam* f : shores) {
        const Transform& t = f->transform();
        glm::vec3 ahead = t.forward();
        const glm::vec2 flat(ahead.x, ahead.z);
        if (glm::length(flat) < 1e-4f || !(f->strength > 0.0f) || !(f->width > 0.0f)) continue;
        SeaParams::Shore out;
        out.forward = glm::normalize(flat);
        // A forward of (0, 1) gives a right of (1, 0), so offset.x runs sideways and offset.y
        // ahead.
        const glm::vec2 right(out.forward.y, -out.forward.x);
        const glm::vec3 at = t.position();
        out.position = glm::vec2(at.x, at.z) + right * f->offset.x + out.forward * f->offset.y;
        out.size = glm::abs(f->size);
        out.width = f->width;
        out.strength = std::min(f->strength, 1.0f);
        // Nearest by the rectangle's edge, so a long wall close by is not crowded out.
        const float d = glm::distance(out.position, glm::vec2(cameraPos.x, cameraPos.z)) - glm::length(out.size) * 0.5f;
        // The distance takes off half the diagonal: a 60 by 80 rectangle centred 280 away counts
        // as 230 and is kept. It is negative when the camera is close to the centre.
        if (d < kShoreFoamDistance) found.push_back({d, out});
    }
    // Stable, so shores at equal distance keep the order they were given in.
    std::stable_sort(found.begin(), found.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
    for (const Near& n : found) {
        if (sea.shoreCount == SeaParams::kMaxShores) break;
        sea.shores[size_t(sea.shoreCount++)] = n.shore;
    }
}
}  // namespace

SeaParams waterParams(const SeaSurface& sea, float time, const std::vector<const Wake*>& wakes,
                      const std::vector<const ShoreFoam*>& shores, glm::vec3 cameraPos) {
    SeaParams s;
    s.time = time;
    s.level = sea.transform().position().y;
    s.deepColor = rgb(sea.deepColor);
    s.shallowColor = rgb(sea.shallowColor);
    s.waveHeight = sea.waveHeight;
    s.waveLength = sea.waveLength;
    s.extent = sea.extent;
    addWakes(s, wakes);
    addShores(s, shores, cameraPos);
    return s;
}

}  // namespace skipper
