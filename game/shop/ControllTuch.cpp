/*
 * Turns drag events into vessel steps: a mostly horizontal drag calls the shop manager once and
 * starts a cooldown, which the frame update lowers to exactly 0 before another drag can count.
 */
#include "game/shop/ControllTuch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/shop/ShopManager.h"

namespace {
constexpr float kCooldown = 1.0f;
}

void ControllTuch::onFrame() { t = std::max(t - skipper::Time::unscaledDeltaTime(), 0.0f); }

void ControllTuch::onBeginDrag(const skipper::PointerEvent&) {}

void ControllTuch::onDrag(const skipper::PointerEvent& e) {
    if (t != 0) return;
    if (std::abs(e.delta.x) > std::abs(e.delta.y)) {
        shopManager->BTN_ChangeHelicopter(e.delta.x > 0 ? -1 : 1);
        t = kCooldown;
    }
}

SKIPPER_TYPE(ControllTuch, "ControllTuch") {
    type.base<skipper::Behaviour>();
    type.field("shopManager", &ControllTuch::shopManager);
}
