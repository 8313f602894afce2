#include "game/presentation/rotate.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace {
// Every buoy and boat turns by the same amount in a frame: worked out once for all of them.
glm::quat turnNow() {
    static double time = -1;
    static float scale = -1;
    static glm::quat turn{1, 0, 0, 0};
    if (skipper::Time::time() != time || skipper::Time::timeScale() != scale) {
        time = skipper::Time::time();
        scale = skipper::Time::timeScale();
        const float degrees = float(std::sin(time)) / 120 * scale;
        turn = glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
    }
    return turn;
}
}  // namespace

void rotate::onFrame() {
    skipper::Transform& t = transform();
    t.setLocalRotation(t.localRotation() * turnNow());
}

SKIPPER_TYPE(rotate, "rotate") { type.base<skipper::Behaviour>(); }
