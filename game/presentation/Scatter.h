#pragma once
// Variation for procedural detail that is the same every time a mesh is built (which panes are
// dim, how far a rust streak runs): a small integer hash of a seed, as a number in 0..1.
namespace Scatter {

inline float unit(unsigned seed) {
    unsigned v = seed;
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    v ^= v >> 16;
    return float(v % 1000u) / 999.0f;
}

}  // namespace Scatter
