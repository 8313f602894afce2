/*
 * Reports a collider's creation, disabling and destruction to the PhysicsWorld singleton, finds
 * the body it belongs to, and checks its shape. The body is searched for afresh on each call, so
 * reparenting needs no bookkeeping here. The checks read the plain description that the derived
 * class returns from shape(), and stop at the first problem.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <sstream>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace skipper {

// The derived part is already gone here, so the world must not call shape() on this reference.
Collider::~Collider() { PhysicsWorld::instance().colliderDestroyed(*this); }

void Collider::onCreate() { PhysicsWorld::instance().colliderCreated(*this); }

void Collider::onDisable() { PhysicsWorld::instance().colliderDisabled(*this); }

Handle<RigidBody> Collider::attachedRigidbody() const {
    // Nearest object first; a body awaiting destruction is passed over, so one higher up can take
    // its place.
    for (SceneObject* o = &owner(); o; o = o->parent().get())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && !rb->destroyPending()) return Handle<RigidBody>(rb);
    return Handle<RigidBody>::missing(describe() + " is static: no RigidBody at or above its object");
}

namespace {
bool finitePositive(float v) { return std::isfinite(v) && v > 0; }
std::string text(glm::vec3 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}
}  // namespace

std::string Collider::shapeProblem() const {
    Shape s = shape();
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z))
        return "center " + text(center) + " is not a number";
    switch (s.kind) {
        case Shape::Box:
            if (!finitePositive(s.size.x) || !finitePositive(s.size.y) || !finitePositive(s.size.z))
                return "size " + text(s.size) + " must be positive on every axis";
            break;
        case Shape::Sphere:
            if (!finitePositive(s.radius)) return "radius " + std::to_string(s.radius) + " must be positive";
            break;
        case Shape::Capsule:
            if (!finitePositive(s.radius)) return "radius " + std::to_string(s.radius) + " must be positive";
            // Zero passes: a height below twice the radius still gives a sphere.
            if (!std::isfinite(s.height) || s.height < 0)
                return "height " + std::to_string(s.height) + " must not be negative";
            if (s.axis < 0 || s.axis > 2)
                return "direction " + std::to_string(s.axis) + " must be 0 (x), 1 (y) or 2 (z)";
            break;
        case Shape::ConvexHull: {
            const auto& p = *s.points;
            if (p.size() < 4) return "a convex hull needs at least 4 points, got " + std::to_string(p.size());
            for (size_t i = 0; i < p.size(); ++i)
                if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y) || !std::isfinite(p[i].z))
                    return "point " + std::to_string(i) + " " + text(p[i]) + " is not a number";
            // Not all in one plane: some point must stand off the plane of the first three that span one.
            glm::vec3 n{0};
            size_t a = 1, b = 0;
            // Skips points that coincide with p[0]; if all do, a reaches p.size(), the next loop
            // never runs and the hull is rejected.
            for (; a < p.size() && glm::length(p[a] - p[0]) < 1e-6f; ++a) {}
            for (b = a + 1; b < p.size(); ++b) {
                n = glm::cross(p[a] - p[0], p[b] - p[0]);
                if (glm::length(n) > 1e-9f) break;
            }
            bool solid = false;
            // True only if the loop broke on a usable normal, so normalize never gets a zero
            // vector.
            if (b < p.size()) {
                n = glm::normalize(n);
                // For (0,0,0), (1,0,0), (0,1,0), (0,0,1) the normal is (0,0,1) and the last point
                // stands 1 off the plane, so it is solid; with (1,1,0) last, every distance is 0.
                for (size_t i = 0; i < p.size() && !solid; ++i) solid = std::abs(glm::dot(p[i] - p[0], n)) > 1e-4f;
            }
            if (!solid) return "the " + std::to_string(p.size()) + " points lie in one plane or on one line";
            break;
        }
    }
    return {};
}

}  // namespace skipper

SKIPPER_TYPE(skipper::Collider, "Collider") {
    type.base<skipper::Behaviour>();
    type.field("center", &skipper::Collider::center);
    type.field("isTrigger", &skipper::Collider::isTrigger);
}
