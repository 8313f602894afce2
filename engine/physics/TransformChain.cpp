/*
 * Walks from an object up through its parents, either to fingerprint the chain or to combine its
 * local transforms.
 */
#include "engine/physics/TransformChain.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace skipper::TransformChain {

uint64_t stamp(const SceneObject* from, const SceneObject* stop) {
    uint64_t h = 1469598103934665603ull;
    for (const SceneObject* o = from; o && o != stop; o = o->parentObject()) {
        // Multiplying after each mix makes the order of the chain count, not just its members.
        h = (h ^ o->transform().changeCount()) * 1099511628211ull;
        // The id makes re-parenting show even when change counts match; the generation tells apart
        // objects that reuse an index.
        h = (h ^ (uint64_t(o->id().index) << 20 ^ o->id().generation)) * 1099511628211ull;
    }
    return h;
}

glm::mat4 matrixUpTo(const SceneObject* from, const SceneObject* base) {
    // Up to the world it is the transform's own, kept until a transform above it changes.
    if (!base) return from->transform().localToWorld();
    glm::mat4 m(1);
    // Each parent goes on the left, so the innermost transform acts on a point first.
    for (const SceneObject* o = from; o && o != base; o = o->parentObject()) m = o->transform().localMatrix() * m;
    if (base) m = glm::scale(glm::mat4(1), base->transform().localScale()) * m;
    return m;
}

glm::quat rotationUpTo(const SceneObject* from, const SceneObject* base) {
    if (!base) return from->transform().rotation();
    glm::quat q(1, 0, 0, 0);
    for (const SceneObject* o = from; o && o != base; o = o->parentObject()) q = o->transform().localRotation() * q;
    return q;
}

}  // namespace skipper::TransformChain
