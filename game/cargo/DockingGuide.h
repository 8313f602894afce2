#pragma once
// What the accuracy panel tells a skipper on the way in: from `range` metres off the active berth
// the panel shows, with a line that says what to correct: how far the heading is off the berth's
// axis and which way to turn, which side of that line the ferry lies on, and, lying beside the slot
// against the quay, which way to move. Levels have one berth active at a time, the start berth and
// then the destination, so the panel serves both.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class WinColl;

class DockingGuide : public skipper::Behaviour {
public:
    static constexpr float kOnLine = 1.5f;       // metres off the axis that still count as on it
    static constexpr float kSlotHalf = 2.5f;     // off the axis by more, the marks cannot all be set
    static constexpr float kHeadingGood = 1.5f;  // degrees
    static constexpr float kBeside = 35.0f;      // metres out from the quay face: lying at the quay
    static constexpr float kStill = 0.6f;        // m/s: stopped, for the advice to move

    skipper::Handle<WinColl> berthWatch;
    skipper::Handle<skipper::SceneObject> panel;  // the accuracy panel
    skipper::Handle<skipper::Text> text;
    skipper::Handle<skipper::SceneObject> rampLine;  // the ramp's line below, hidden beside the slot
    float range = 150;                               // metres from the quay face's middle

    // Where the ferry lies in the berth's own axes: `across` along the quay (the berth's +x),
    // `along` out to sea from the quay face; `headingError` the degrees the bow must turn (positive
    // to starboard, the wheel's right) to lie along the axis with whichever end is nearer the quay;
    // `side` +1 when the axis lies to the ferry's port (the ferry is right of the line), -1 when to
    // starboard.
    struct Approach {
        float across = 0, along = 0;
        float headingError = 0;
        float side = 0;
        float speed = 0;
    };
    static std::string Line(const Approach& a);
    // Stopped against the quay beside the slot, where only moving along it helps.
    static bool Beside(const Approach& a);

    void onFrame() override;

private:
    skipper::Handle<skipper::SceneObject> activeBerth() const;
};
