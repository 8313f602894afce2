#pragma once
// The arrow to the active berth, made to read from every side: it lies flat on the water a little
// off the hull toward the berth and points along the surface (an arrow that looks at the berth
// from above the deckhouse is an end-on disc whenever the berth lies dead ahead or astern, so a
// ferry overshooting looked the same as one on course). A label beside it gives the distance.
// It takes over from the berth watch's turn of the arrow, late in the frame, and goes when the
// ferry lies close to the berth or is loading.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class WinColl;

class BerthPointer : public skipper::Behaviour {
public:
    static constexpr float kNear = 15;   // metres past its own reach from the berth, it goes
    static constexpr float kBelow = 30;  // canvas units from the arrow down to the label's top

    skipper::Handle<WinColl> berthWatch;
    skipper::Handle<skipper::RectTransform> tag;  // the label's box, kept beside the arrow on the screen
    skipper::Handle<skipper::Text> label;         // the distance
    float radius = 28;                            // from the ferry's centre, metres
    float height = 2.5f;                          // above the water
    std::vector<skipper::Handle<skipper::RectTransform>> keepClearOf;  // the label moves below these

    // "420 m", tenths below 10 m (where a metre decides a docking).
    static std::string Distance(float metres);

    void onLateFrame() override;

private:
    float shown_ = -1;  // the distance the label shows, rounded as shown, and its text
    std::string shownText_;
};
