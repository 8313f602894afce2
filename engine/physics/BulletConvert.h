#pragma once
// Conversions between the engine's glm values and Bullet's, for the physics files only.
#include <LinearMath/btTransform.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace skipper {

inline btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat gl(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform pose(glm::vec3 p, glm::quat r) { return btTransform(bt(glm::normalize(r)), bt(p)); }
// Bullet's per-axis factor: 0 on a frozen axis.
inline btVector3 factor(glm::bvec3 frozen) {
    return {frozen.x ? 0.f : 1.f, frozen.y ? 0.f : 1.f, frozen.z ? 0.f : 1.f};
}

}  // namespace skipper
