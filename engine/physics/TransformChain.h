#pragma once
// Maths over a chain of transforms, from an object up to one of its ancestors (or the world): what
// the physics mirror needs to place a collider inside its body.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace skipper {

class SceneObject;

namespace TransformChain {

// Changes whenever a transform on the chain from `from` up to (not including) `stop` changes or
// the chain is re-parented.
uint64_t stamp(const SceneObject* from, const SceneObject* stop);

// The matrix from `from`'s space to `base`'s space, where base is an ancestor of from (or null for
// the world). The base's own scale is included; its position and rotation are not.
glm::mat4 matrixUpTo(const SceneObject* from, const SceneObject* base);
glm::quat rotationUpTo(const SceneObject* from, const SceneObject* base);

}  // namespace TransformChain
}  // namespace skipper
