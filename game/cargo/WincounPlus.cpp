/*
 * Turns an overlap with a berth into marks and accuracy points on the WinColl held in WC. A stay
 * call registers the berth once and remembers its collider. An exit, or a physics step that finds
 * the collider gone or disabled, runs leave(), which takes the marks back. WinCount is changed by
 * adding and subtracting shares, so points from elsewhere stay in it.
 */
#include "game/cargo/WincounPlus.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/cargo/WinColl.h"
#include "game/vocabulary/SceneNames.h"

void WincounPlus::onTriggerStay(skipper::Collider& other) {
    if (!other.owner().compareTag(SceneNames::kTagPrichal) || zashel) return;
    if (LeftMark) {
        WC->LeftMark = true;
        WC->WinCount += kMarkShare;
    }
    if (RightMark) {
        WC->RightMark = true;
        WC->WinCount += kMarkShare;
    }
    if (CenterMark) WC->CenterMark = true;
    if (FrontMark) {
        WC->FrontMark = true;
        WC->WinCount += kMarkShare;
    }
    if (BackMark) {
        WC->BackMark = true;
        WC->WinCount += kMarkShare;
    }
    // From here the guard at the top turns further stay calls away, so a sensor with LeftMark and
    // FrontMark adds 40 once, not 40 per call.
    zashel = !zashel;
    registeredOn_ = skipper::Handle<skipper::Collider>(&other);
    watching_ = true;
}

void WincounPlus::onTriggerExit(skipper::Collider&) {
    // Whatever left: the exit carries no word of what it was.
    leave();
}

void WincounPlus::onPhysicsStep() {
    // An empty handle alone could also mean that nothing was ever registered; watching_ tells the
    // two apart. leave() resets it, so a lost berth is undone once and not again on every step.
    if (watching_ && (!registeredOn_ || !registeredOn_->isActiveAndEnabled())) leave();
}

void WincounPlus::leave() {
    registeredOn_ = {};
    watching_ = false;
    if (LeftMark) {
        WC->LeftMark = false;
        WC->WinCount -= kMarkShare;
    }
    if (RightMark) {
        WC->RightMark = false;
        WC->WinCount -= kMarkShare;
    }
    if (CenterMark) {
        WC->CenterMark = false;
        WC->WinCount -= kMarkShare;
    }
    if (FrontMark) {
        WC->FrontMark = false;
        WC->WinCount -= kMarkShare;
    }
    if (BackMark) {
        WC->BackMark = false;
        WC->WinCount -= kMarkShare;
    }
    zashel = !zashel;
}

SKIPPER_TYPE(WincounPlus, "WincounPlus") {
    type.base<skipper::Behaviour>();
    type.field("zashel", &WincounPlus::zashel);
    type.field("WC", &WincounPlus::WC);
    type.field("LeftMark", &WincounPlus::LeftMark);
    type.field("RightMark", &WincounPlus::RightMark);
    type.field("CenterMark", &WincounPlus::CenterMark);
    type.field("FrontMark", &WincounPlus::FrontMark);
    type.field("BackMark", &WincounPlus::BackMark);
}
