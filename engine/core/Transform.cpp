/*
 * Stores a local pose and derives world values from the chain of parents on demand. Setters write
 * the local pose, count the change and mark this transform and those below it stale; the next
 * world read recomputes what is needed, parents first. World setters convert into the parent's
 * space and then go through the local setters. The rest converts between quaternions and Euler
 * angles in degrees.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/SceneObject.h"

namespace skipper {

namespace {
// The raw parent, not a handle: a handle's look-up on every world position or rotation read.
const Transform* parentOf(const Transform& t) {
    SceneObject* p = t.owner().parentObject();
    return p ? &p->transform() : nullptr;
}
// fmod keeps the sign, so -90 becomes 270. Values within 1e-4 of a full turn become 0, so a tiny
// negative such as -0.00001 does not read as 360.
float wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0;
    return d;
}
}  // namespace

float Transform::deltaAngle(float from, float to) {
    // From 10 to 350 the difference is 340, which becomes -20. Exactly 180 or -180 is kept as it
    // is.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

void Transform::setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    changed();
}
void Transform::setLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    changed();
}
void Transform::setLocalScale(glm::vec3 s) {
    localScale_ = s;
    changed();
}

void Transform::changed() {
    // Counts only this transform's own changes; a parent's move reaches it through touchWorld,
    // which leaves the count alone.
    ++changes_;
    touchWorld();
}

void Transform::touchWorld() {
    if (worldStale_) return;  // and so is everything below
    worldStale_ = true;
    for (SceneObject* c : owner().children()) c->transform().touchWorld();
}

void Transform::refreshWorld() const {
    if (!worldStale_) return;
    if (const Transform* p = parentOf(*this)) {
        // localToWorld() refreshes the parent first, which also makes its worldRotation_ current
        // for the next line. This order keeps a fresh transform from sitting below a stale one.
        world_ = p->localToWorld() * localMatrix();
        worldRotation_ = p->worldRotation_ * localRotation_;
    } else {
        world_ = localMatrix();
        worldRotation_ = localRotation_;
    }
    worldStale_ = false;
}

glm::vec3 Transform::position() const {
    // Without a parent the local position is the world position, so no matrix is built.
    const Transform* p = parentOf(*this);
    return p ? glm::vec3(localToWorld()[3]) : localPosition_;
}

glm::quat Transform::rotation() const {
    if (!parentOf(*this)) return localRotation_;
    refreshWorld();
    return worldRotation_;
}

void Transform::setPosition(glm::vec3 world) {
    const Transform* p = parentOf(*this);
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(glm::quat world) {
    const Transform* p = parentOf(*this);
    // World rotation is parent times local, so the parent's inverse goes on the left. With a
    // parent turned 90 degrees about y, a world turn of 120 about y gives a local 30.
    setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::rotate(glm::vec3 worldAxis, float degrees) {
    setRotation(glm::angleAxis(glm::radians(degrees), glm::normalize(worldAxis)) * rotation());
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 dir = target - position();
    // Too close to the target there is no usable direction, so the rotation stays as it was.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    // An up vector almost parallel to the view direction cannot fix the roll. Looking straight up
    // with the default +y therefore uses +z.
    if (std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f) worldUp = {0, 0, 1};
    setRotation(glm::quatLookAtLH(dir, worldUp));
}

glm::mat4 Transform::localMatrix() const {
    // Translation * rotation * scale written out: bit for bit the values of the three matrices
    // multiplied (signed zeros too: + 0 makes a -0 position the +0 the product gives), at a
    // fraction of the work; this runs for every transform that moved.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    glm::mat4 m;
    m[0] = glm::vec4(r[0], 0.0f) * localScale_.x;
    m[1] = glm::vec4(r[1], 0.0f) * localScale_.y;
    m[2] = glm::vec4(r[2], 0.0f) * localScale_.z;
    m[3] = glm::vec4(localPosition_ + 0.0f, 1);
    return m;
}

const glm::mat4& Transform::localToWorld() const {
    refreshWorld();
    return world_;
}

glm::quat Transform::quatFromEuler(glm::vec3 d) {
    glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
    return qy * qx * qz;  // z first, then x, then y
}

glm::vec3 Transform::eulerFromQuat(glm::quat q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // This element equals -sin(x). The clamp below keeps rounding just past 1 from making asin
    // return NaN.
    float r12 = m[2][1];
    float x = std::asin(glm::clamp(-r12, -1.0f, 1.0f));
    float y, z;
    // The quotients below carry a common factor cos(x), which atan2 cancels while it is not near
    // zero. As asin yields only -90..90, a pitch of 100 reads back as (80, 180, 180), the same
    // rotation.
    if (std::abs(r12) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near a pitch of 90 or -90, y and z turn about the same axis and cannot be told apart, so
        // y takes the whole turn. Angles (90, 30, 10) read back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

}  // namespace skipper

SKIPPER_TYPE(skipper::Transform, "Transform") { type.base<skipper::Component>(); }
