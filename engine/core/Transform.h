#pragma once
// Local pose of a scene object; world values are derived through the parents.
// Angles at this API are degrees; Euler angles apply z, then x, then y and read back in 0..360.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace skipper {

class Transform final : public Component {
public:
    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalPosition(glm::vec3 p);
    void setLocalRotation(glm::quat q);
    void setLocalScale(glm::vec3 s);

    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(glm::vec3 p);
    void setRotation(glm::quat q);

    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }
    void setEulerAngles(glm::vec3 degrees) { setRotation(quatFromEuler(degrees)); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    void translate(glm::vec3 worldOffset) { setPosition(position() + worldOffset); }
    // Turns about a world axis through the object's own position.
    void rotate(glm::vec3 worldAxis, float degrees);
    void lookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

    glm::mat4 localMatrix() const;
    // Kept from the last time it was asked for, and worked out again only after this transform or
    // one above it changed.
    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 transformPoint(glm::vec3 local) const { return glm::vec3(localToWorld() * glm::vec4(local, 1)); }
    glm::vec3 inverseTransformPoint(glm::vec3 world) const { return glm::vec3(worldToLocal() * glm::vec4(world, 1)); }

    // Counts every change of this transform's own pose; physics uses it to see who moved a body.
    uint64_t changeCount() const { return changes_; }

    static glm::quat quatFromEuler(glm::vec3 degrees);
    // The shorter signed turn from one angle to another, degrees in -180..180 (350 to 10 is +20).
    static float deltaAngle(float from, float to);
    static glm::vec3 eulerFromQuat(glm::quat q);

    // The object has a new parent: the world values kept for it and below it are stale.
    void parentChanged() { touchWorld(); }

private:
    void changed();
    void touchWorld();
    void refreshWorld() const;

    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    uint64_t changes_ = 0;
    // World values; while stale, so are those of every transform below (so marking can stop there).
    mutable glm::mat4 world_{1};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable bool worldStale_ = true;
};

}  // namespace skipper
