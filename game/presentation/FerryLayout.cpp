/*
 * Derives the ferry's deck plan from its beam, length, freeboard and deck count, working inward
 * from the starboard bulwark to the deckhouse and giving the width left over to the car lanes.
 */
#include "game/presentation/FerryLayout.h"

#include <algorithm>
#include <cmath>

namespace FerryLayout {

float bulwarkThickness(const FerryDimensions& d) { return std::max(0.08f, d.beam * 0.012f); }

float superstructureWidth(const FerryDimensions& d) { return d.beam * 0.2f; }

float superstructureOuterX(const FerryDimensions& d) { return d.beam * 0.5f - bulwarkThickness(d) - 0.05f; }

Lanes carLanes(const FerryDimensions& d) {
    Lanes l;
    l.startX = -d.beam * 0.5f + bulwarkThickness(d);
    const float freeWidth = superstructureOuterX(d) - superstructureWidth(d) - l.startX;
    // For a beam of 12, 9.262 m are free; 9.262 / 2.8 = 3.31 rounds to 3 lanes of 3.09 m. The
    // minimum of one keeps the division below valid on narrow hulls.
    l.count = std::max(1, int(std::lround(freeWidth / 2.8f)));
    l.width = freeWidth / float(l.count);
    l.length = d.length * 0.55f;
    return l;
}

Deckhouse deckhouse(const FerryDimensions& d) {
    Deckhouse h;
    h.width = superstructureWidth(d);
    h.outerX = superstructureOuterX(d);
    h.innerX = h.outerX - h.width;
    h.centreX = (h.outerX + h.innerX) * 0.5f;
    h.halfLength = d.length * 0.28f;
    // The 2.4 m floor takes over below a beam of about 10.9.
    h.storey = std::max(2.4f, d.beam * 0.22f);
    h.base = d.freeboard;
    // The wheelhouse on top, reaching out over the car deck so the master sees both ends.
    h.roof = h.base + h.storey * float(d.decks);
    h.bridgeHeight = h.storey * 0.8f;
    const float bridgeInner = h.innerX - h.width * 0.35f;
    h.bridgeCentreX = (h.outerX + bridgeInner) * 0.5f;
    h.bridgeWidth = h.outerX - bridgeInner;
    h.bridgeHalfLength = d.length * 0.07f;
    return h;
}

}  // namespace FerryLayout
