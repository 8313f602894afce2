/*
 * Records which end mark enters the trigger first in the static WinColl::FrontFeryy. WinColl reads
 * it at each trigger contact to pick the deck markers, and LoadingRamp reads it to pick the ramp
 * to lower. firstArrival is the latch between the two handlers; a collider with neither mark's tag
 * changes nothing.
 */
#include "game/cargo/CheckFerryHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/cargo/WinColl.h"

void CheckFerryHelper::onStart() { winColl = skipper::Scene::findObjectOfType<WinColl>(); }

void CheckFerryHelper::onTriggerEnter(skipper::Collider& other) {
    if (firstArrival) return;
    const std::string& tag = other.owner().tag();
    if (tag == NAME_FARRY_FRONT) {
        WinColl::FrontFeryy = true;
        firstArrival = true;
        skipper::Log::info("WinColl.FrontFeryy = true;");
    } else if (tag == NAME_FARRY_BACK) {
        WinColl::FrontFeryy = false;
        firstArrival = true;
        skipper::Log::info("WinColl.FrontFeryy = false;");
    }
}

void CheckFerryHelper::onTriggerExit(skipper::Collider& other) {
    const std::string& tag = other.owner().tag();
    if (tag != NAME_FARRY_FRONT && tag != NAME_FARRY_BACK) return;
    // Either mark leaving opens the latch, even with the other still inside; FrontFeryy keeps its
    // value until the next mark enters.
    firstArrival = false;
    skipper::Log::info("EXIT FERRY");
}

SKIPPER_TYPE(CheckFerryHelper, "CheckFerryHelper") {
    type.base<skipper::Behaviour>();
    type.field("NAME_FARRY_FRONT", &CheckFerryHelper::NAME_FARRY_FRONT);
    type.field("NAME_FARRY_BACK", &CheckFerryHelper::NAME_FARRY_BACK);
    type.field("winColl", &CheckFerryHelper::winColl);
    type.field("firstArrival", &CheckFerryHelper::firstArrival);
}
