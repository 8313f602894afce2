#pragma once
// Where the ferry's parts stand, worked out from its dimensions: the bulwarks, the car lanes and
// the deckhouse with its window bands. The hull's mesh and the painted detail over it both go by it.
#include <glm/glm.hpp>

#include "game/presentation/FerryMesh.h"

namespace FerryLayout {

float bulwarkThickness(const FerryDimensions& d);
float superstructureWidth(const FerryDimensions& d);
// The superstructure's outer face, just inside the starboard bulwark.
float superstructureOuterX(const FerryDimensions& d);

// The car lanes between the port bulwark and the superstructure, of equal width, as near 2.8 m as
// whole lanes allow, along the middle of the deck.
struct Lanes {
    float startX;
    float width;
    int count;
    float length;
    float centreX(int lane) const { return startX + width * (float(lane) + 0.5f); }
};

Lanes carLanes(const FerryDimensions& d);

// Where the deckhouse's storeys, the wheelhouse and their window bands stand.
struct Deckhouse {
    float width, outerX, innerX, centreX, halfLength, storey, base;
    float roof, bridgeHeight, bridgeCentreX, bridgeWidth, bridgeHalfLength;
    // Storey `deck`'s half length, and its window band: centre height, size (x, y, z).
    float storeyHalf(int deck) const { return halfLength * (1.0f - 0.12f * float(deck)); }
    glm::vec3 bandCentre(int deck) const { return {centreX, base + storey * float(deck) + storey * 0.67f, 0.0f}; }
    glm::vec3 bandSize(int deck) const { return {width + 0.06f, storey * 0.25f, 2.0f * storeyHalf(deck) - 1.2f}; }
    glm::vec3 bridgeBandCentre() const { return {bridgeCentreX, roof + bridgeHeight * 0.62f, 0.0f}; }
    glm::vec3 bridgeBandSize() const {
        return {bridgeWidth + 0.06f, bridgeHeight * 0.32f, 2.0f * bridgeHalfLength + 0.06f};
    }
};

Deckhouse deckhouse(const FerryDimensions& d);

}  // namespace FerryLayout
