#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace skipper {

namespace {

// Collision groups: dynamic bodies meet everything; static colliders and kinematic bodies meet
// only dynamic bodies and triggers; triggers meet everything.
constexpr int kGroupDynamic = 1, kGroupStatic = 2, kGroupTrigger = 4;
constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupTrigger;
constexpr int kMaskStatic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskTrigger = kGroupDynamic | kGroupStatic | kGroupTrigger;

// A trigger pair begins when the shapes overlap; a solid pair when they come within this distance.
// Both last while Bullet keeps contact points for the pair (a small hysteresis against flicker).
constexpr float kContactBegin = 0.005f;

enum ObjectKind { KindCollider = 0, KindBody = 1 };

btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion bt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat gl(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
btTransform pose(glm::vec3 p, glm::quat r) { return btTransform(bt(glm::normalize(r)), bt(p)); }
btVector3 factor(glm::bvec3 frozen) { return {frozen.x ? 0.f : 1.f, frozen.y ? 0.f : 1.f, frozen.z ? 0.f : 1.f}; }

// Changes whenever a transform on the chain from `from` up to (not including) `stop` changes or
// the chain is re-parented.
uint64_t chainStamp(const SceneObject* from, const SceneObject* stop) {
    uint64_t h = 1469598103934665603ull;
    for (const SceneObject* o = from; o && o != stop; o = o->parent().get()) {
        h = (h ^ o->transform().changeCount()) * 1099511628211ull;
        h = (h ^ (uint64_t(o->id().index) << 20 ^ o->id().generation)) * 1099511628211ull;
    }
    return h;
}

// The matrix from `from`'s space to `base`'s space, where base is an ancestor of from (or null for
// the world). The base's own scale is included; its position and rotation are not.
glm::mat4 matrixUpTo(const SceneObject* from, const SceneObject* base) {
    glm::mat4 m(1);
    for (const SceneObject* o = from; o && o != base; o = o->parent().get()) m = o->transform().localMatrix() * m;
    if (base) m = glm::scale(glm::mat4(1), base->transform().localScale()) * m;
    return m;
}
glm::quat rotationUpTo(const SceneObject* from, const SceneObject* base) {
    glm::quat q(1, 0, 0, 0);
    for (const SceneObject* o = from; o && o != base; o = o->parent().get()) q = o->transform().localRotation() * q;
    return q;
}

bool isBehaviourLive(const Behaviour& b) { return b.isActiveAndEnabled() && !b.destroyPending(); }

// Pairs are only worth finding when something on one side moves, and never inside one body.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        int ba = a->getUserIndex3(), bb = b->getUserIndex3();
        if (ba == 0 && bb == 0) return false;
        return ba != bb;
    }
};

}  // namespace

// ---- records: the simulation's side of each component ----

struct Collider::Record {
    Collider* collider = nullptr;
    int uid = 0;
    bool live = false;
    std::string problem;  // last reported shape problem

    // The built shape and what it was built from.
    std::unique_ptr<btCollisionShape> shape;
    int shapeVersion = 0;
    Collider::Shape::Kind kind = Collider::Shape::Box;
    glm::vec3 size{0}, scale{0};
    float radius = -1, height = -1;
    int axis = -1;
    std::vector<glm::vec3> points;

    RigidBody::Record* body = nullptr;  // the body it is part of (null: static)
    btTransform local = btTransform::getIdentity();  // relative to the body, or the world pose when static
    uint64_t stamp = 0;
    glm::vec3 centerSeen{NAN};
    glm::vec3 bodyScaleSeen{NAN};
    const SceneObject* bodyObjectSeen = nullptr;

    // Its own collision object, when it is a trigger or a static solid.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    bool objectIsTrigger = false;
    int objectBodyUid = -1;
};

struct RigidBody::Record {
    RigidBody* rb = nullptr;
    int uid = 0;
    bool live = false;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;

    // Compound children, and what they were built from.
    std::vector<Collider::Record*> solids;
    std::vector<std::pair<int, int>> built;  // (collider uid, shape version) per child
    std::vector<Collider::Record*> gathering;

    // Applied settings.
    bool kinematic = false;
    float mass = -1;
    bool gravity = true;
    glm::bvec3 freezeP{false}, freezeR{false};
    float dampingFor[3] = {-1, -1, -1};  // drag, angular drag, dt
    bool massProblem = false;

    uint64_t stamp = 0;  // of the transform chain, as we last saw or wrote it
    btTransform target = btTransform::getIdentity();  // the pose the body stands at for this step
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<RigidBody::Record*> bodies;
    std::vector<Collider::Record*> colliders;
    std::vector<StepListener*> listeners;
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // kept until compounds stop using them
    std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds;
    int nextUid = 1;
    bool autoSimulation = true;
    glm::vec3 gravity{0, -9.81f, 0};
    uint64_t steps = 0;
    bool simulating = false;

    struct PairState {
        Handle<Collider> a, b;  // as reported: a belongs to the object of the lower uid
        int uidA = 0, uidB = 0;
        bool trigger = false;
        uint64_t seen = 0;
    };
    std::unordered_map<uint64_t, PairState> pairs;
    std::vector<uint64_t> order;  // this step's pairs in the order Bullet found them

    Impl() {
        world.setGravity(bt(gravity));
        world.setForceUpdateAllAabbs(false);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    // ---- structure ----

    void removeBodyFromWorld(RigidBody::Record& r) {
        if (!r.inWorld) return;
        world.removeRigidBody(r.body.get());
        r.inWorld = false;
    }
    void addBodyToWorld(RigidBody::Record& r) {
        if (r.inWorld) return;
        if (r.kinematic) world.addRigidBody(r.body.get(), kGroupStatic, kMaskStatic);
        else world.addRigidBody(r.body.get(), kGroupDynamic, kMaskDynamic);
        r.inWorld = true;
        applyGravity(r);
    }
    void removeObject(Collider::Record& c) {
        if (!c.objectInWorld) return;
        if (auto* rb = btRigidBody::upcast(c.object.get())) world.removeRigidBody(rb);
        else world.removeCollisionObject(c.object.get());
        c.objectInWorld = false;
    }
    void retireShape(Collider::Record& c) {
        if (c.shape) retired.push_back(std::move(c.shape));
    }

    void applyGravity(RigidBody::Record& r) {
        if (!r.body) return;
        int flags = r.body->getFlags();
        if (r.rb->useGravity) {
            r.body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
            r.body->setGravity(bt(gravity));
        } else {
            r.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
            r.body->setGravity(btVector3(0, 0, 0));
        }
        r.gravity = r.rb->useGravity;
    }

    float usableMass(RigidBody::Record& r) {
        float m = r.rb->mass;
        if (std::isfinite(m) && m > 0) {
            r.massProblem = false;
            return m;
        }
        if (!r.massProblem)
            Log::error(r.rb->describe() + ": mass " + std::to_string(m) + " must be positive; simulating it with mass 1");
        r.massProblem = true;
        return 1.0f;
    }

    void applyMass(RigidBody::Record& r) {
        btRigidBody& b = *r.body;
        if (r.kinematic) {
            b.setMassProps(0, btVector3(0, 0, 0));
        } else {
            float m = usableMass(r);
            btVector3 inertia(0, 0, 0);
            if (r.compound->getNumChildShapes() > 0) r.compound->calculateLocalInertia(m, inertia);
            else inertia = btVector3(1, 1, 1) * (m / 6.0f);  // a unit cube, so it can still turn
            b.setMassProps(m, inertia);
        }
        b.updateInertiaTensor();
        r.mass = r.rb->mass;
    }

    void applyKinematic(RigidBody::Record& r) {
        bool wasIn = r.inWorld;
        removeBodyFromWorld(r);
        r.kinematic = r.rb->isKinematic;
        btRigidBody& b = *r.body;
        if (r.kinematic) {
            b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.forceActivationState(DISABLE_DEACTIVATION);
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            b.forceActivationState(ACTIVE_TAG);
            b.setDeactivationTime(0);
        }
        // No sudden velocity from the switch: the body starts from where it stands.
        b.setInterpolationWorldTransform(b.getWorldTransform());
        r.motion->setWorldTransform(b.getWorldTransform());
        applyMass(r);
        if (wasIn) addBodyToWorld(r);
    }

    void createBody(RigidBody::Record& r) {
        Transform& t = r.rb->transform();
        btTransform start = pose(t.position(), t.rotation());
        r.motion = std::make_unique<btDefaultMotionState>(start);
        r.compound = std::make_unique<btCompoundShape>(true, 4);
        btRigidBody::btRigidBodyConstructionInfo ci(1, r.motion.get(), r.compound.get());
        r.body = std::make_unique<btRigidBody>(ci);
        r.body->setUserPointer(&r);
        r.body->setUserIndex(r.uid);
        r.body->setUserIndex2(KindBody);
        r.body->setUserIndex3(r.uid);
        r.body->setSleepingThresholds(0.05f, 0.05f);
        r.body->setWorldTransform(start);
        r.body->setInterpolationWorldTransform(start);
        r.target = start;
        r.kinematic = !r.rb->isKinematic;  // forces the first apply
        applyKinematic(r);
        r.freezeP = r.rb->freezePosition;
        r.freezeR = r.rb->freezeRotation;
        r.body->setLinearFactor(factor(r.freezeP));
        r.body->setAngularFactor(factor(r.freezeR));
        r.stamp = chainStamp(&r.rb->owner(), nullptr);
    }

    // Builds the collider's shape if what it is made from changed; true if it did.
    bool refreshShape(Collider::Record& c, glm::vec3 scale) {
        Collider::Shape s = c.collider->shape();
        bool same = c.shape && s.kind == c.kind && c.scale == scale;
        if (same) {
            switch (s.kind) {
            case Collider::Shape::Box: same = s.size == c.size; break;
            case Collider::Shape::Sphere: same = s.radius == c.radius; break;
            case Collider::Shape::Capsule: same = s.radius == c.radius && s.height == c.height && s.axis == c.axis; break;
            case Collider::Shape::ConvexHull: same = *s.points == c.points; break;
            }
        }
        if (same) return false;
        removeObject(c);
        retireShape(c);
        c.kind = s.kind;
        c.size = s.size;
        c.radius = s.radius;
        c.height = s.height;
        c.axis = s.axis;
        c.scale = scale;
        c.points.clear();
        glm::vec3 a = glm::abs(scale);
        switch (s.kind) {
        case Collider::Shape::Box:
            c.shape = std::make_unique<btBoxShape>(bt(s.size * a * 0.5f));
            break;
        case Collider::Shape::Sphere:
            c.shape = std::make_unique<btSphereShape>(s.radius * std::max({a.x, a.y, a.z}));
            break;
        case Collider::Shape::Capsule: {
            float along = a[s.axis];
            float across = std::max(a[(s.axis + 1) % 3], a[(s.axis + 2) % 3]);
            float r = s.radius * across;
            float h = std::max(0.0f, s.height * along - 2 * r);  // the cylinder between the caps
            if (h <= 0) c.shape = std::make_unique<btSphereShape>(r);
            else if (s.axis == 0) c.shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (s.axis == 1) c.shape = std::make_unique<btCapsuleShape>(r, h);
            else c.shape = std::make_unique<btCapsuleShapeZ>(r, h);
            break;
        }
        case Collider::Shape::ConvexHull: {
            c.points = *s.points;
            auto hull = std::make_unique<btConvexHullShape>();
            for (glm::vec3 p : c.points) hull->addPoint(bt(p * scale), false);
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            c.shape = std::move(hull);
            break;
        }
        }
        ++c.shapeVersion;
        return true;
    }

    RigidBody::Record* bodyFor(const Collider& c) {
        for (SceneObject* o = &c.owner(); o; o = o->parent().get())
            for (auto& comp : o->components())
                if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && !rb->destroyPending())
                    return rb->record_ && rb->record_->live ? rb->record_ : nullptr;
        return nullptr;
    }

    void syncCollider(Collider::Record& c) {
        Collider& col = *c.collider;
        bool live = isBehaviourLive(col);
        if (live) {
            std::string problem = col.shapeProblem();
            if (!problem.empty()) {
                if (problem != c.problem) Log::error(col.describe() + ": " + problem + "; it takes no part in physics until mended");
                live = false;
            }
            c.problem = std::move(problem);
        }
        c.live = live;
        if (!live) {
            removeObject(c);
            c.body = nullptr;
            return;
        }

        RigidBody::Record* body = bodyFor(col);
        const SceneObject* base = body ? &body->rb->owner() : nullptr;
        uint64_t stamp = chainStamp(&col.owner(), base);
        glm::vec3 baseScale = base ? base->transform().localScale() : glm::vec3(1);
        bool moved = stamp != c.stamp || col.center != c.centerSeen || base != c.bodyObjectSeen ||
                     (base && baseScale != c.bodyScaleSeen) || !c.shape;
        glm::mat4 m(1);
        if (moved) {
            m = matrixUpTo(&col.owner(), base);
            glm::vec3 scale{glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
            refreshShape(c, scale);
            glm::vec3 p = glm::vec3(m * glm::vec4(col.center, 1));
            c.local = pose(p, rotationUpTo(&col.owner(), base));
            c.stamp = stamp;
            c.centerSeen = col.center;
            c.bodyObjectSeen = base;
            c.bodyScaleSeen = baseScale;
        } else {
            refreshShape(c, c.scale);
        }
        c.body = body;

        bool ownObject = col.isTrigger || !body;
        if (!ownObject) {
            removeObject(c);
            if (body) body->gathering.push_back(&c);
            return;
        }
        int bodyUid = body ? body->uid : 0;
        bool kindChanged = c.object && c.objectIsTrigger != col.isTrigger;
        if (!c.object || kindChanged) {
            removeObject(c);
            if (col.isTrigger) {
                c.object = std::make_unique<btCollisionObject>();
                c.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
            } else {
                btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, c.shape.get());
                c.object = std::make_unique<btRigidBody>(ci);
            }
            c.object->setUserPointer(&c);
            c.object->setUserIndex(c.uid);
            c.object->setUserIndex2(KindCollider);
            c.objectIsTrigger = col.isTrigger;
        }
        if (c.object->getCollisionShape() != c.shape.get()) {
            removeObject(c);
            c.object->setCollisionShape(c.shape.get());
        }
        if (c.objectBodyUid != bodyUid) {
            removeObject(c);  // the pair filter looks at the body only when pairs are made
            c.objectBodyUid = bodyUid;
            c.object->setUserIndex3(bodyUid);
        }
        if (!body) {
            if (moved || !c.objectInWorld) {
                c.object->setWorldTransform(c.local);
                if (c.objectInWorld) world.updateSingleAabb(c.object.get());
            }
        }
        if (!c.objectInWorld) {
            if (col.isTrigger) world.addCollisionObject(c.object.get(), kGroupTrigger, kMaskTrigger);
            else world.addRigidBody(static_cast<btRigidBody*>(c.object.get()), kGroupStatic, kMaskStatic);
            c.objectInWorld = true;
            // Static solids wait to be met; triggers stay awake, so a trigger that appears around a
            // resting body still notices it.
            c.object->forceActivationState(col.isTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        }
    }

    void rebuildCompound(RigidBody::Record& r) {
        bool wasIn = r.inWorld;
        removeBodyFromWorld(r);
        if (r.compound) retiredCompounds.push_back(std::move(r.compound));
        r.compound = std::make_unique<btCompoundShape>(true, int(std::max<size_t>(r.gathering.size(), 1)));
        r.solids = r.gathering;
        r.built.clear();
        for (Collider::Record* c : r.solids) {
            r.compound->addChildShape(c->local, c->shape.get());
            r.built.emplace_back(c->uid, c->shapeVersion);
        }
        r.body->setCollisionShape(r.compound.get());
        applyMass(r);
        if (wasIn) addBodyToWorld(r);
    }

    void syncBodyShape(RigidBody::Record& r) {
        bool same = r.gathering.size() == r.built.size();
        for (size_t i = 0; same && i < r.gathering.size(); ++i)
            same = r.built[i].first == r.gathering[i]->uid && r.built[i].second == r.gathering[i]->shapeVersion;
        if (!same) {
            rebuildCompound(r);
        } else {
            bool changed = false;
            for (size_t i = 0; i < r.solids.size(); ++i) {
                const btTransform& now = r.compound->getChildTransform(int(i));
                const btTransform& want = r.solids[i]->local;
                if (now.getOrigin() != want.getOrigin() || now.getRotation() != want.getRotation()) {
                    r.compound->updateChildTransform(int(i), want, false);
                    changed = true;
                }
            }
            if (changed) {
                r.compound->recalculateLocalAabb();
                if (r.inWorld) world.updateSingleAabb(r.body.get());
            }
        }
        r.gathering.clear();
    }

    void syncBodySettings(RigidBody::Record& r) {
        RigidBody& rb = *r.rb;
        if (rb.isKinematic != r.kinematic) applyKinematic(r);
        if (rb.mass != r.mass) applyMass(r);
        if (rb.useGravity != r.gravity) applyGravity(r);
        if (rb.freezePosition != r.freezeP) {
            r.freezeP = rb.freezePosition;
            r.body->setLinearFactor(factor(r.freezeP));
        }
        if (rb.freezeRotation != r.freezeR) {
            r.freezeR = rb.freezeRotation;
            r.body->setAngularFactor(factor(r.freezeR));
        }
    }

    void syncBodyPose(RigidBody::Record& r) {
        RigidBody& rb = *r.rb;
        btRigidBody& b = *r.body;
        uint64_t stamp = chainStamp(&rb.owner(), nullptr);
        if (stamp != r.stamp) {
            Transform& t = rb.transform();
            r.target = pose(t.position(), t.rotation());
            r.stamp = stamp;
            r.motion->setWorldTransform(r.target);
            if (!r.kinematic) {
                b.setWorldTransform(r.target);
                b.setInterpolationWorldTransform(r.target);
                b.activate(true);
            }
        } else if (!r.kinematic) {
            r.target = b.getWorldTransform();
        }
        if (!r.kinematic) {
            if (rb.velocityDirty_) {
                b.setLinearVelocity(bt(rb.velocity_));
                b.activate(true);
            }
            if (rb.angularVelocityDirty_) {
                b.setAngularVelocity(bt(rb.angularVelocity_));
                b.activate(true);
            }
        }
        rb.velocityDirty_ = rb.angularVelocityDirty_ = false;
    }

    void sync() {
        // Bodies first: a collider needs to know whether its body takes part.
        for (RigidBody::Record* r : bodies) {
            RigidBody& rb = *r->rb;
            r->live = rb.owner().activeInHierarchy() && !rb.destroyPending();
            if (r->live && !r->body) createBody(*r);
            if (!r->live) removeBodyFromWorld(*r);
        }
        for (Collider::Record* c : colliders) syncCollider(*c);
        for (RigidBody::Record* r : bodies) {
            if (!r->live) {
                r->gathering.clear();
                continue;
            }
            syncBodyShape(*r);
            syncBodySettings(*r);
            syncBodyPose(*r);
            addBodyToWorld(*r);
        }
        // Triggers riding on bodies stand where their body stands now.
        for (Collider::Record* c : colliders)
            if (c->live && c->body && c->objectInWorld) c->object->setWorldTransform(c->body->target * c->local);
        retired.clear();
        retiredCompounds.clear();
    }

    // ---- stepping ----

    void applyForcesAndDamping(float dt) {
        for (RigidBody::Record* r : bodies) {
            RigidBody& rb = *r->rb;
            glm::vec3 f = rb.force_, tq = rb.torque_;
            rb.force_ = rb.torque_ = glm::vec3(0);
            if (!r->live || r->kinematic) continue;
            btRigidBody& b = *r->body;
            if (f != glm::vec3(0)) {
                b.applyCentralForce(bt(f));
                b.activate(true);
            }
            if (tq != glm::vec3(0)) {
                b.applyTorque(bt(tq));
                b.activate(true);
            }
            if (rb.drag != r->dampingFor[0] || rb.angularDrag != r->dampingFor[1] || dt != r->dampingFor[2]) {
                // Bullet damps by (1 - d)^dt per step; this makes that 1 / (1 + drag * dt).
                auto damping = [dt](float drag) {
                    if (!(drag > 0)) return 0.0f;
                    return float(1.0 - std::pow(1.0 + double(drag) * dt, -1.0 / dt));
                };
                b.setDamping(damping(rb.drag), damping(rb.angularDrag));
                r->dampingFor[0] = rb.drag;
                r->dampingFor[1] = rb.angularDrag;
                r->dampingFor[2] = dt;
            }
        }
    }

    void writeBack() {
        for (RigidBody::Record* r : bodies) {
            if (!r->live) continue;
            RigidBody& rb = *r->rb;
            btRigidBody& b = *r->body;
            rb.velocity_ = gl(b.getLinearVelocity());
            rb.angularVelocity_ = gl(b.getAngularVelocity());
            if (r->kinematic) continue;
            if (b.isActive()) {
                const btTransform& w = b.getWorldTransform();
                Transform& t = rb.transform();
                t.setPosition(gl(w.getOrigin()));
                t.setRotation(gl(w.getRotation()));
                r->stamp = chainStamp(&rb.owner(), nullptr);
            }
            r->target = b.getWorldTransform();
        }
    }

    // Which collider of a collision object a contact point touches.
    static Collider::Record* colliderAt(const btCollisionObject* o, int index) {
        if (o->getUserIndex2() == KindCollider) return static_cast<Collider::Record*>(o->getUserPointer());
        auto* r = static_cast<RigidBody::Record*>(o->getUserPointer());
        if (r->solids.empty()) return nullptr;
        if (index < 0 || index >= int(r->solids.size())) index = 0;
        return r->solids[size_t(index)];
    }

    struct Found {
        const btCollisionObject *a = nullptr, *b = nullptr;
        float depth = 1e30f;
        int indexA = 0, indexB = 0;
    };

    void collectPairs(std::unordered_map<uint64_t, Found>& found) {
        order.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int points = m->getNumContacts();
            if (points == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            int u0 = o0->getUserIndex(), u1 = o1->getUserIndex();
            if (u0 <= 0 || u1 <= 0) continue;  // not one of ours
            bool swap = u0 > u1;
            uint64_t key = (uint64_t(uint32_t(std::min(u0, u1))) << 32) | uint32_t(std::max(u0, u1));
            auto [it, fresh] = found.try_emplace(key);
            Found& f = it->second;
            if (fresh) order.push_back(key);
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() < f.depth) {
                    f.depth = pt.getDistance();
                    f.a = swap ? o1 : o0;
                    f.b = swap ? o0 : o1;
                    f.indexA = swap ? pt.m_index1 : pt.m_index0;
                    f.indexB = swap ? pt.m_index0 : pt.m_index1;
                }
            }
        }
    }

    enum class Hook { Enter, Stay, Exit, Contact };
    struct Event {
        Hook hook;
        uint64_t key;
        Handle<Collider> a, b;
    };

    void dispatch() {
        std::unordered_map<uint64_t, Found> found;
        collectPairs(found);
        std::vector<Event> events;
        for (uint64_t key : order) {
            Found& f = found[key];
            Collider::Record* ca = colliderAt(f.a, f.indexA);
            Collider::Record* cb = colliderAt(f.b, f.indexB);
            if (!ca || !cb || !ca->live || !cb->live) continue;
            bool trigger = f.a->getUserIndex2() == KindCollider && ca->collider->isTrigger;
            trigger = trigger || (f.b->getUserIndex2() == KindCollider && cb->collider->isTrigger);
            auto it = pairs.find(key);
            if (it == pairs.end()) {
                if (f.depth > (trigger ? 0.0f : kContactBegin)) continue;  // near, not touching yet
                PairState s;
                s.a = Handle<Collider>(ca->collider);
                s.b = Handle<Collider>(cb->collider);
                s.trigger = trigger;
                it = pairs.emplace(key, s).first;
                events.push_back({trigger ? Hook::Enter : Hook::Contact, key, s.a, s.b});
            }
            it->second.seen = steps;
            if (it->second.trigger) events.push_back({Hook::Stay, key, it->second.a, it->second.b});
        }
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.seen == steps) {
                ++it;
                continue;
            }
            if (it->second.trigger) events.push_back({Hook::Exit, it->first, it->second.a, it->second.b});
            it = pairs.erase(it);
        }
        for (const Event& e : events) {
            // A callback may have deactivated one side since: its pair is gone then.
            if (e.hook != Hook::Exit && !pairs.count(e.key)) continue;
            if (!e.a || !e.b) continue;
            deliver(e.hook, *e.a, *e.b);
            if (e.hook != Hook::Exit && !pairs.count(e.key)) continue;
            if (!e.a || !e.b) continue;
            deliver(e.hook, *e.b, *e.a);
        }
    }

    // Every behaviour on the collider's object and on its body's object hears of `other`.
    void deliver(Hook hook, Collider& self, Collider& other) {
        SceneObject* own = &self.owner();
        SceneObject* bodyObject = nullptr;
        if (self.record_ && self.record_->body) bodyObject = &self.record_->body->rb->owner();
        Handle<Collider> otherHandle(&other);
        for (SceneObject* o : {own, bodyObject == own ? nullptr : bodyObject}) {
            if (!o) continue;
            Handle<SceneObject> obj(o);
            for (size_t i = 0; obj && i < o->components().size(); ++i) {
                if (!o->activeInHierarchy() || !otherHandle) break;
                auto* b = dynamic_cast<Behaviour*>(o->components()[i].get());
                if (!b || b->destroyPending()) continue;
                switch (hook) {
                case Hook::Enter: Engine::guarded(b, "onTriggerEnter", [&] { b->onTriggerEnter(other); }); break;
                case Hook::Stay: Engine::guarded(b, "onTriggerStay", [&] { b->onTriggerStay(other); }); break;
                case Hook::Exit: Engine::guarded(b, "onTriggerExit", [&] { b->onTriggerExit(other); }); break;
                case Hook::Contact: Engine::guarded(b, "onContact", [&] { b->onContact(other); }); break;
                }
            }
        }
    }

    void dropPairsOf(const Collider* c) {
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.a.get() == c || it->second.b.get() == c || !it->second.a || !it->second.b) it = pairs.erase(it);
            else ++it;
        }
    }
};

// ---- the service ----

PhysicsWorld& PhysicsWorld::instance() {
    // Never destroyed: components may outlive static destruction at exit.
    static PhysicsWorld* world = [] {
        auto* w = new PhysicsWorld();
        Engine::addSubsystem(w);
        return w;
    }();
    return *world;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::addListener(StepListener* l) {
    if (std::find(impl_->listeners.begin(), impl_->listeners.end(), l) == impl_->listeners.end()) impl_->listeners.push_back(l);
}
void PhysicsWorld::removeListener(StepListener* l) { std::erase(impl_->listeners, l); }

bool PhysicsWorld::autoSimulation() const { return impl_->autoSimulation; }
void PhysicsWorld::setAutoSimulation(bool on) { impl_->autoSimulation = on; }
glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(glm::vec3 g) {
    impl_->gravity = g;
    impl_->world.setGravity(bt(g));
    for (RigidBody::Record* r : impl_->bodies)
        if (r->body) impl_->applyGravity(*r);
}
uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

btRigidBody* PhysicsWorld::bulletBody(const RigidBody& body) const {
    auto* r = body.record_;
    return r && r->live && r->inWorld ? r->body.get() : nullptr;
}
btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

void PhysicsWorld::bodyCreated(RigidBody& b) {
    if (b.record_) return;
    auto* r = new RigidBody::Record();
    r->rb = &b;
    r->uid = impl_->nextUid++;
    b.record_ = r;
    impl_->bodies.push_back(r);
}

void PhysicsWorld::bodyDestroyed(RigidBody& b) {
    RigidBody::Record* r = b.record_;
    if (!r) return;
    for (StepListener* l : std::vector<StepListener*>(impl_->listeners)) l->bodyRemoved(b);
    impl_->removeBodyFromWorld(*r);
    for (Collider::Record* c : impl_->colliders)
        if (c->body == r) c->body = nullptr;
    if (r->compound) impl_->retiredCompounds.push_back(std::move(r->compound));
    std::erase(impl_->bodies, r);
    b.record_ = nullptr;
    delete r;
}

void PhysicsWorld::colliderCreated(Collider& c) {
    if (c.record_) return;
    auto* r = new Collider::Record();
    r->collider = &c;
    r->uid = impl_->nextUid++;
    c.record_ = r;
    impl_->colliders.push_back(r);
}

void PhysicsWorld::colliderDisabled(Collider& c) {
    impl_->dropPairsOf(&c);
    if (c.record_) {
        c.record_->live = false;
        impl_->removeObject(*c.record_);
    }
}

void PhysicsWorld::colliderDestroyed(Collider& c) {
    impl_->dropPairsOf(&c);
    Collider::Record* r = c.record_;
    if (!r) return;
    impl_->removeObject(*r);
    // A body's compound may still hold the shape until its next rebuild.
    impl_->retireShape(*r);
    for (RigidBody::Record* b : impl_->bodies) {
        std::erase(b->gathering, r);
        for (auto& s : b->solids)
            if (s == r) s = nullptr;
        if (std::find(b->solids.begin(), b->solids.end(), nullptr) != b->solids.end()) {
            std::erase(b->solids, nullptr);
            b->built.clear();  // rebuild at the next step
        }
    }
    std::erase(impl_->colliders, r);
    c.record_ = nullptr;
    delete r;
}

void PhysicsWorld::syncTransforms() { impl_->sync(); }

void PhysicsWorld::simulate(float dt) {
    if (!(dt > 0)) return;
    if (impl_->simulating) {
        Log::warning("Physics::simulate called from inside a physics step or its callbacks; ignored");
        return;
    }
    impl_->simulating = true;
    impl_->sync();
    for (StepListener* l : std::vector<StepListener*>(impl_->listeners)) l->beforeSimulate(dt);
    impl_->applyForcesAndDamping(dt);
    impl_->world.stepSimulation(dt, 0);
    ++impl_->steps;
    impl_->writeBack();
    for (StepListener* l : std::vector<StepListener*>(impl_->listeners)) l->afterSimulate(dt);
    impl_->dispatch();
    impl_->simulating = false;
}

void PhysicsWorld::physicsStep(float dt) {
    if (impl_->autoSimulation) simulate(dt);
}

}  // namespace skipper
