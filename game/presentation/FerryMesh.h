#pragma once
// The ferry's procedural mesh, registered as the shape "ferry" ({"shape": "ferry", "length": 40,
// "beam": 12, "freeboard": 2, "draft": 2, "decks": 1, "funnels": 1}); the vessels tell themselves
// apart by length, deckhouse storeys, funnels and hull color. "ferryDetail" takes the same
// parameters and lays the high setting's markings, rust and window panes over it.
#include "engine/render/MeshData.h"

struct FerryDimensions {
    float length = 40.0f;    // z
    float beam = 12.0f;      // x, widest at the deck edge
    float freeboard = 2.0f;  // the car deck's height above the waterline (y = 0)
    float draft = 2.0f;      // the keel's depth below the waterline
    int decks = 1;           // storeys of the deckhouse under the wheelhouse, 1 to 3
    int funnels = 1;         // 1, or 2 one behind the other
};

class FerryMesh {
public:
    // Defines the ferry shapes scenes name ("ferry", "ferryDetail"); part of the game's start-up list.
    static void defineShapes();
    // Sub-mesh numbers.
    enum Part { Hull = 0, Deck = 1, Superstructure = 2 };

    // A double-ended car ferry: hull, open car deck at y = freeboard, a superstructure along the
    // starboard (+x) side with the wheelhouse and funnel. x within ±beam/2, z within ±length/2,
    // y from -draft up to the mast top (height()).
    static skipper::MeshData build(const FerryDimensions& dimensions = {});
    static float height(const FerryDimensions& dimensions = {});

    // The high setting's detail over the same hull, registered as "ferryDetail" with the ferry's
    // parameters: sub-mesh Markings (arrows and lane numbers on the car deck, hatching at the
    // ramps, scuppers and the rust run down from them) and Panes (the wheelhouse's and deckhouse's
    // windows). Every piece lies a few centimetres off a surface of build()'s mesh, inside its bounds.
    enum DetailPart { Markings = 0, Panes = 1 };
    static skipper::MeshData buildDetail(const FerryDimensions& dimensions = {});
};
