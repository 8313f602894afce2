/*
 * A press starts the PrevView coroutine, which takes one step per frame until the camera is close
 * to the viewpoint. Its handle is dropped straight away, so several glides can move the same
 * transform in one frame. Each glide keeps its own easing value.
 */
#include "game/cameras/Looking.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/vocabulary/ProgressKeys.h"

namespace {
constexpr float kArrivedSqrDistance = 0.2f;
constexpr float kTurnPerStep = 0.2f;
}  // namespace

void Looking::onStart() {
    // Writes the default only when no choice is stored, so a saved vessel survives.
    if (!skipper::PreferenceStore::hasKey(ProgressKeys::kSelectedVessel))
        skipper::PreferenceStore::setInt(ProgressKeys::kSelectedVessel, 0);
}

void Looking::CameraGoPosition() {
    if (!glide) {
        camera_currentTransform = &transform();
        glide = startRoutine(PrevView(camera_currentTransform, Ferrys.at(0)));
    }
    // Forgotten at once: the next press starts another glide beside this one.
    glide = {};
}

skipper::Routine Looking::PrevView(skipper::Handle<skipper::Transform> currentPos,
                                   skipper::Handle<skipper::Transform> targetPos) {
    float startEase = 0;
    for (;;) {
        const glm::vec3 gap = targetPos->position() - currentPos->position();
        // Only distance ends the glide, at about 0.45 units; any turn still left then stays.
        if (glm::dot(gap, gap) < kArrivedSqrDistance) co_return;
        startEase = std::clamp(startEase + skipper::Time::unscaledDeltaTime(), 0.0f, 1.0f);
        // At full ease a 0.02 s frame covers 0.04 of the remaining gap; with game time stopped the
        // position holds while the turn below goes on.
        const float t = std::clamp(startEase * skipper::Time::deltaTime() * 2, 0.0f, 1.0f);
        skipper::Transform& self = transform();
        self.setPosition(glm::mix(currentPos->position(), targetPos->position(), t));
        self.setRotation(glm::slerp(self.rotation(), Ferrys.at(0)->rotation(), kTurnPerStep));
        currentPos = &self;
        co_await skipper::NextFrame{};
    }
}

SKIPPER_TYPE(Looking, "Looking") {
    type.base<skipper::Behaviour>();
    type.field("Ferrys", &Looking::Ferrys);
    type.op("CameraGoPosition", &Looking::CameraGoPosition);
}
