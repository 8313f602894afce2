#pragma once
// Short hints for a first-time skipper, one at a time, each at the moment it is needed: the
// telegraph, the wheel, the arrow and the map, the ramp, driving a car onto its marker, the
// crossing. A hint goes when its OK is tapped, when the player does what it says (the telegraph
// moved, the wheel turned, the berth reached, a ramp lowered, the cars aboard, the next berth
// reached) or after it has stood for kLinger seconds; either way it never comes back. How many are done is kept with
// the progress
// ("hintsDone"), so they belong to the first level played and to no later one. They never hold the
// game: the level runs on under them.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class WinColl;
class ShipControl;
class WheelControl;
class DockingGuide;

class FirstHints : public skipper::Behaviour {
public:
    enum Hint { Telegraph, Wheel, ArrowAndMap, Ramp, Car, Crossing, Count };
    static constexpr float kLinger = 25;  // seconds of game time a hint stands at most

    skipper::Handle<WinColl> berthWatch;
    skipper::Handle<ShipControl> ship;
    skipper::Handle<skipper::SceneObject> wheel;  // WHEELCONTROLLER
    skipper::Handle<skipper::SceneObject> guide;  // the accuracy panel: shown near the berth
    skipper::Handle<skipper::SceneObject> panel;  // the hint's box with its OK button
    skipper::Handle<skipper::Text> text;

    static const char* Words(Hint h);
    // The hints done so far, as stored (a stored value out of range reads as its nearer end).
    static int Done();

    void Dismiss();  // OK: the hint showing is done

    void onStart() override;
    void onFrame() override;

private:
    // Whether the player has done what hint h asks, and whether its moment has come.
    bool doneBy(Hint h) const;
    bool due(Hint h) const;
    void finish();

    bool reachedBerth_ = false;  // the accuracy panel has shown at the start berth
    float shownFor_ = 0;         // how long the hint showing has stood
};
