/*
 * Steps through the hints with one stored count, which is also the index of the current hint: 2
 * done means ArrowAndMap is next. Each frame onFrame first moves the count past hints the player
 * has already fulfilled (doneBy), then shows the current one if its moment has come (due), and
 * retires it after kLinger seconds. Dismiss and onFrame both advance through finish, so the order
 * of the enum is the order of the hints.
 */
#include "game/cargo/FirstHints.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/cargo/WinColl.h"
#include "game/piloting/ShipControl.h"
#include "game/piloting/WheelControl.h"
#include "game/vocabulary/LevelStage.h"
#include "game/vocabulary/ProgressKeys.h"

using skipper::PreferenceStore;

const char* FirstHints::Words(Hint h) {
    switch (h) {
        case Telegraph: return "The telegraph (lower right) sets the engine: AHEAD, STOP, ASTERN. She answers slowly.";
        case Wheel: return "Drag the wheel round with a finger or the mouse, or hold \u2190 \u2192, to turn the bow.";
        case ArrowAndMap: return "The yellow arrow points to the open berth, with its distance; the map shows the bay.";
        case Ramp: return "Lower the ramp at the end facing the quay, then stop in the slot. The panel says how.";
        case Car: return "Drive each car up the ramp onto the lit marker: hold GAS, steer with the wheel.";
        case Crossing: return "All aboard! Follow the arrow to the next berth and dock there to win.";
        case Count: break;
    }
    return "";
}

int FirstHints::Done() { return std::clamp(PreferenceStore::getInt(ProgressKeys::kHintsDone), 0, int(Count)); }

void FirstHints::onStart() {
    // A skipper who has won a level before this game kept hints has learnt without them.
    if (!PreferenceStore::hasKey(ProgressKeys::kHintsDone) && PreferenceStore::getInt(ProgressKeys::levelStars(1)) > 0)
        PreferenceStore::setInt(ProgressKeys::kHintsDone, int(Count));
    panel->setActive(false);
}

// Asked only about the current hint, so an action counts if its effect still holds when that
// hint's turn comes.
bool FirstHints::doneBy(Hint h) const {
    const WinColl& watch = *berthWatch;
    const bool loaded = LevelStage::loadedLevel(watch.LVL) > 0;
    // The approach's hints are past once the ferry has docked, however it got there.
    const bool docked = watch.prichalil || loaded;
    switch (h) {
        case Telegraph: return ship->engine->leverAngle() != 0 || docked;
        case Wheel: {
            auto w = wheel->getComponent<WheelControl>();
            // A turn to either side counts once it passes 10; without a WheelControl only docking
            // ends this hint.
            return (w && std::fabs(w->angle) > 10) || docked;
        }
        case ArrowAndMap: return reachedBerth_ || docked;
        // A ramp down at either end is enough, even the one facing away from the quay.
        case Ramp: return ship->rampDown(true) || ship->rampDown(false) || docked;
        case Car: return loaded;
        case Crossing: return watch.win;
        case Count: break;
    }
    return true;
}

// Tells when a hint may stand, not whether it is fulfilled; one that is not due stays current and
// blocks those after it.
bool FirstHints::due(Hint h) const {
    const WinColl& watch = *berthWatch;
    const bool loaded = LevelStage::loadedLevel(watch.LVL) > 0;
    switch (h) {
        case Telegraph:
        case Wheel:
        case ArrowAndMap: return !watch.prichalil && !loaded;
        // Needs the accuracy panel on screen, since the hint's words send the player to it.
        case Ramp: return !loaded && !watch.prichalil && guide->activeSelf();
        case Car: return watch.prichalil;
        case Crossing: return loaded && !watch.prichalil;
        case Count: break;
    }
    return false;
}

// Done() clamps before the step and min after it, so a count of 6 stays 6.
void FirstHints::finish() { PreferenceStore::setInt(ProgressKeys::kHintsDone, std::min(Done() + 1, int(Count))); }

void FirstHints::Dismiss() {
    if (Done() >= Count) return;
    finish();
    panel->setActive(false);
}

void FirstHints::onFrame() {
    // Latched, because the panel can go away again; the wholeLevel test keeps the panel at the
    // destination berth from counting.
    if (guide->activeSelf() && LevelStage::wholeLevel(berthWatch->LVL) > 0) reachedBerth_ = true;
    // Done hints go by, several in one frame if the player ran ahead of them.
    while (Done() < Count && doneBy(Hint(Done()))) finish();
    int now = Done();
    bool show = now < Count && due(Hint(now));
    // Time stands only while the hint is due: a ramp hint hidden after 20 seconds starts again
    // from 0 when the panel returns.
    shownFor_ = show ? shownFor_ + skipper::Time::deltaTime() : 0.0f;
    // Read and left standing: it has said its piece, the next may come.
    if (show && shownFor_ >= kLinger) {
        // The count has moved, so now and show are worked out again; otherwise the retired hint
        // would stay up for another frame.
        finish();
        shownFor_ = 0;
        now = Done();
        show = now < Count && due(Hint(now));
    }
    if (panel->activeSelf() != show) panel->setActive(show);
    if (show) text->text = Words(Hint(now));
}

SKIPPER_TYPE(FirstHints, "FirstHints") {
    type.base<skipper::Behaviour>();
    type.field("berthWatch", &FirstHints::berthWatch);
    type.field("ship", &FirstHints::ship);
    type.field("wheel", &FirstHints::wheel);
    type.field("guide", &FirstHints::guide);
    type.field("panel", &FirstHints::panel);
    type.field("text", &FirstHints::text);
    type.op("Dismiss", &FirstHints::Dismiss);
}
