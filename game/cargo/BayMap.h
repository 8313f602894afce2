#pragma once
// A map of the bay in the corner view, north up: the water, every solid thing the ferry can run
// into or lie against (quays, hazards; not the cars), the berths' slots in front of their quays (the
// active one lit, the rest dim) and the ferry with its bow. It is the corner's first view, so a newcomer
// sees where the ferry is before learning the chase views. Its button (or the M key) swaps it for
// the camera view and back; VIEW goes to the camera views. The corner's camera rests under the map.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Rect.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class WinColl;

class BayMap : public skipper::Behaviour {
public:
    skipper::Handle<WinColl> berthWatch;           // the berths, the active one and the ferry
    skipper::Handle<skipper::RectTransform> view;  // the corner element the map covers
    skipper::Handle<skipper::Camera> overview;     // the corner's camera, resting under the map
    skipper::Handle<skipper::Text> buttonLabel;    // "CAMERA" or "MAP": what the button brings
    bool shown = true;
    float margin = 90;  // metres of water around the berths and the ferry's start

    // A solid's footprint on the water: centre, half extents along its own x and z, heading.
    struct Footprint {
        glm::vec2 centre{0};  // world x, z
        glm::vec2 half{0};
        float heading = 0;  // degrees, clockwise from north seen from above
    };
    const std::vector<Footprint>& solids() const { return solids_; }
    // World x, z to GUI pixels of the map's rectangle.
    glm::vec2 toGui(glm::vec2 worldXZ) const;

    void Toggle();
    void Hide();  // the camera view, for VIEW

    void onStart() override;
    void onFrame() override;
    void onGui() override;

private:
    void collect();
    void label();
    void fitBounds();
    // A rectangle of the world (half extents in metres), at least `least` marks' pixels each way.
    void fillQuad(glm::vec2 centre, glm::vec2 half, float heading, skipper::Color color, glm::vec2 least) const;

    std::vector<Footprint> solids_;
    glm::vec2 low_{-1}, high_{1};  // the bay's bounds, world x, z
    skipper::Rect area_;           // the map's rectangle this frame, GUI pixels
    float pixel_ = 1;              // a mark's pixel, in screen pixels
};
