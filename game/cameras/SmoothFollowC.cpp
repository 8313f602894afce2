/*
 * Each frame camcontrol places the camera behind its target and turns it to face it, then
 * onLateFrame replaces the height, pitch and roll. Only x, z and yaw therefore survive from the
 * follow step. The camera's own yaw is the memory of the lag: each step reads it back and moves it
 * toward the target's. CamSelect swaps the target, distance and damping that those steps use.
 */
#include "game/cameras/SmoothFollowC.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

struct View {
    bool closeTarget;  // target2 instead of target1
    float distance, rotationDamping;
};
constexpr View kViews[] = {{false, 70, 0.68f}, {false, 150, 0.68f}, {true, 0.2f, 100}};
// Must stay the last index of kViews, since CamSelect wraps on it.
constexpr int kLastView = 2;

// Where view 0 puts the camera, relative to its parent, right after its follow step; the next
// follow step places it behind the target again.
constexpr glm::vec3 kViewZeroPoint{-1026, 133, -3339.3f};

// `from` moved toward `to` by the shorter way round, by the fraction t.
float lerpAngle(float from, float to, float t) { return from + skipper::Transform::deltaAngle(from, to) * t; }

}  // namespace

void SmoothFollowC::CamSelect() {
    // Steps 0, 1, 2, 0. The first press shows view 1; until then the scene's own target, distance
    // and damping apply.
    indexCam = indexCam + 1 > kLastView ? 0 : indexCam + 1;
    const View& v = kViews[indexCam];
    target = v.closeTarget ? target2 : target1;
    distance = v.distance;
    rotationDamping = v.rotationDamping;
    camcontrol();
    if (indexCam == 0) transform().setLocalPosition(kViewZeroPoint);
}

void SmoothFollowC::camcontrol() {
    skipper::Transform& self = transform();
    const glm::vec3 aim = target->position();
    // At 60 frames a second a damping of 0.68 closes about 0.011 of the angle per frame; 100 is
    // capped at 1, so the close view takes the target's heading outright.
    const float fraction = std::clamp(rotationDamping * skipper::Time::deltaTime(), 0.0f, 1.0f);
    const float heading = glm::radians(lerpAngle(self.eulerAngles().y, target->eulerAngles().y, fraction));
    // A heading of 90 degrees gives sine 1 and cosine 0, so the camera sits `distance` away on the
    // target's negative x side.
    self.setPosition(aim - glm::vec3(std::sin(heading), 0, std::cos(heading)) * distance);
    self.lookAt(aim);
}

void SmoothFollowC::onStart() { myTr = &transform(); }

void SmoothFollowC::onFrame() { camcontrol(); }

void SmoothFollowC::onLateFrame() {
    glm::vec3 euler = myTr->eulerAngles();
    myTr->setEulerAngles({anglefixed, euler.y, 0});
    glm::vec3 p = myTr->position();
    myTr->setPosition({p.x, yfixed, p.z});
}

SKIPPER_TYPE(SmoothFollowC, "SmoothFollowC") {
    type.base<skipper::Behaviour>();
    type.field("anglefixed", &SmoothFollowC::anglefixed);
    type.field("yfixed", &SmoothFollowC::yfixed);
    type.field("target", &SmoothFollowC::target);
    type.field("target1", &SmoothFollowC::target1);
    type.field("target2", &SmoothFollowC::target2);
    type.field("distance", &SmoothFollowC::distance);
    type.field("rotationDamping", &SmoothFollowC::rotationDamping);
    type.op("CamSelect", &SmoothFollowC::CamSelect);
    type.op("camcontrol", &SmoothFollowC::camcontrol);
}
