#include "game/presentation/rotate.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

void rotate::onFrame() {
    const float degrees = float(std::sin(skipper::Time::time())) / 120 * skipper::Time::timeScale();
    skipper::Transform& t = transform();
    t.setLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)));
}

SKIPPER_TYPE(rotate, "rotate") { type.base<skipper::Behaviour>(); }
