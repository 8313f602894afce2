#include "engine/physics/BodyMirror.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/TransformChain.h"

namespace skipper {

namespace {

// Collision groups: dynamic bodies meet everything; static colliders and kinematic bodies meet
// only dynamic bodies and triggers; triggers meet everything.
constexpr int kGroupDynamic = 1, kGroupStatic = 2, kGroupTrigger = 4;
constexpr int kMaskDynamic = kGroupDynamic | kGroupStatic | kGroupTrigger;
constexpr int kMaskStatic = kGroupDynamic | kGroupTrigger;
constexpr int kMaskTrigger = kGroupDynamic | kGroupStatic | kGroupTrigger;

// What a Bullet object's user pointer points at (its second user index says which); its first user
// index is the component's uid, its third the uid of the body it belongs to (0: none).
enum ObjectKind { KindCollider = 0, KindBody = 1 };

bool isBehaviourLive(const Behaviour& b) { return b.isActiveAndEnabled() && !b.destroyPending(); }

// A static collider whose object only turned, by so little that no point of its shape moved more
// than this since it was last placed, stays where it was placed: a buoy or a moored boat rocking
// on the swell turns a little every frame, and placing each of them again every step (its world
// matrix, its pose and Bullet's bounds and broadphase) was about half of an idle level's frame.
constexpr float kPlacedWithin = 0.002f;  // metres

// How far the quaternion of a turned object may lie from the placed one (|q - placed|, the nearer
// of q and -q) before a point `reach` from its origin moves `within`: a turn by a (radians) moves
// such a point at most a * reach, and a <= 2.1 |q - placed| while |q - placed| < 0.05.
float turnAllowedFor(float reach, float within) {
    if (!(reach > 0) || !std::isfinite(reach)) return 0.05f;
    return std::min(0.05f, within / (2.1f * reach));
}

bool turnedWithin(glm::quat now, glm::quat placed, float allowed) {
    glm::vec4 d(now.x - placed.x, now.y - placed.y, now.z - placed.z, now.w - placed.w);
    glm::vec4 e(now.x + placed.x, now.y + placed.y, now.z + placed.z, now.w + placed.w);
    return std::min(glm::dot(d, d), glm::dot(e, e)) < allowed * allowed;
}

// Whether a transform's matrix scales equally along every axis (a turn under it is then a turn in
// the world too, of the same angle).
bool scalesUniformly(const glm::mat4& m) {
    float a = glm::length(glm::vec3(m[0])), b = glm::length(glm::vec3(m[1])), c = glm::length(glm::vec3(m[2]));
    float hi = std::max({a, b, c}), lo = std::min({a, b, c});
    return hi - lo <= hi * 1e-5f;
}

}  // namespace

// Pairs are only worth finding when something on one side moves, and never inside one body.
struct BodyMirror::PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        int ba = a->getUserIndex3(), bb = b->getUserIndex3();
        if (ba == 0 && bb == 0) return false;
        return ba != bb;
    }
};

BodyMirror::BodyMirror(btDiscreteDynamicsWorld& world) : world_(world), filter_(std::make_unique<PairFilter>()) {
    world_.setGravity(bt(gravity_));
    world_.getBroadphase()->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
}

BodyMirror::~BodyMirror() {
    // The world outlives nothing it holds: take everything out before the records go.
    for (auto& r : bodies_) removeBodyFromWorld(*r);
    for (auto& c : colliders_)
        if (c) removeObject(*c);
}

// ---- the components come and go ----

void BodyMirror::addBody(RigidBody& b) {
    if (b.record_) return;
    auto r = std::make_unique<RigidBody::Record>();
    r->rb = &b;
    r->uid = nextUid_++;
    b.record_ = r.get();
    bodies_.push_back(std::move(r));
}

void BodyMirror::removeBody(RigidBody& b) {
    RigidBody::Record* r = b.record_;
    if (!r) return;
    removeBodyFromWorld(*r);
    for (auto& c : colliders_)
        if (c && c->body == r) c->body = nullptr;
    if (r->compound) retiredCompounds_.push_back(std::move(r->compound));
    b.record_ = nullptr;
    std::erase_if(bodies_, [r](const std::unique_ptr<RigidBody::Record>& p) { return p.get() == r; });
}

void BodyMirror::addCollider(Collider& c) {
    if (c.record_) return;
    auto r = std::make_unique<Collider::Record>();
    r->collider = &c;
    r->uid = nextUid_++;
    c.record_ = r.get();
    r->slot = colliders_.size();
    colliders_.push_back(std::move(r));
}

void BodyMirror::disableCollider(Collider& c) {
    if (!c.record_) return;
    c.record_->live = false;
    removeObject(*c.record_);
}

void BodyMirror::removeCollider(Collider& c) {
    Collider::Record* r = c.record_;
    if (!r) return;
    removeObject(*r);
    // A body's compound may still hold the shape until its next rebuild.
    retireShape(*r);
    for (auto& b : bodies_) {
        b->resting = false;  // its compound may hold the shape: rebuilt at the next sync
        std::erase(b->gathering, r);
        for (auto& s : b->solids)
            if (s == r) s = nullptr;
        if (std::find(b->solids.begin(), b->solids.end(), nullptr) != b->solids.end()) {
            std::erase(b->solids, nullptr);
            b->built.clear();  // rebuild at the next step
        }
    }
    c.record_ = nullptr;
    // A hole keeps the others in their order (the order they meet the world in); the holes go
    // once they are half the list, so a scene's teardown stays linear.
    colliders_[r->slot].reset();
    if (++colliderHoles_ * 2 < colliders_.size()) return;
    std::erase(colliders_, nullptr);
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot = i;
    colliderHoles_ = 0;
}

void BodyMirror::setGravity(glm::vec3 g) {
    gravity_ = g;
    world_.setGravity(bt(g));
    for (auto& r : bodies_)
        if (r->body) applyGravity(*r);
}

// ---- lookups for the rest of the physics world ----

btRigidBody* BodyMirror::liveBody(const RigidBody& body) {
    auto* r = body.record_;
    return r && r->live && r->inWorld ? r->body.get() : nullptr;
}

Collider::Record* BodyMirror::colliderAt(const btCollisionObject* o, int index) {
    if (o->getUserIndex2() == KindCollider) return static_cast<Collider::Record*>(o->getUserPointer());
    auto* r = static_cast<RigidBody::Record*>(o->getUserPointer());
    if (r->solids.empty()) return nullptr;
    if (index < 0 || index >= int(r->solids.size())) index = 0;
    return r->solids[size_t(index)];
}

bool BodyMirror::isColliderObject(const btCollisionObject* o) { return o->getUserIndex2() == KindCollider; }

SceneObject* BodyMirror::bodyObjectOf(const Collider& c) {
    return c.record_ && c.record_->body ? &c.record_->body->rb->owner() : nullptr;
}

// ---- structure ----

void BodyMirror::removeBodyFromWorld(RigidBody::Record& r) {
    if (!r.inWorld) return;
    world_.removeRigidBody(r.body.get());
    r.inWorld = false;
}
void BodyMirror::addBodyToWorld(RigidBody::Record& r) {
    if (r.inWorld) return;
    if (r.kinematic)
        world_.addRigidBody(r.body.get(), kGroupStatic, kMaskStatic);
    else
        world_.addRigidBody(r.body.get(), kGroupDynamic, kMaskDynamic);
    r.inWorld = true;
    applyGravity(r);
}
void BodyMirror::removeObject(Collider::Record& c) {
    if (!c.objectInWorld) return;
    if (auto* rb = btRigidBody::upcast(c.object.get()))
        world_.removeRigidBody(rb);
    else
        world_.removeCollisionObject(c.object.get());
    c.objectInWorld = false;
}
void BodyMirror::retireShape(Collider::Record& c) {
    if (c.shape) retired_.push_back(std::move(c.shape));
}

void BodyMirror::applyGravity(RigidBody::Record& r) {
    if (!r.body) return;
    int flags = r.body->getFlags();
    if (r.rb->useGravity) {
        r.body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        r.body->setGravity(bt(gravity_));
    } else {
        r.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        r.body->setGravity(btVector3(0, 0, 0));
    }
    r.gravity = r.rb->useGravity;
}

float BodyMirror::usableMass(RigidBody::Record& r) {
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

void BodyMirror::applyMass(RigidBody::Record& r) {
    btRigidBody& b = *r.body;
    if (r.kinematic) {
        b.setMassProps(0, btVector3(0, 0, 0));
    } else {
        float m = usableMass(r);
        btVector3 inertia(0, 0, 0);
        if (r.compound->getNumChildShapes() > 0)
            r.compound->calculateLocalInertia(m, inertia);
        else
            inertia = btVector3(1, 1, 1) * (m / 6.0f);  // a unit cube, so it can still turn
        b.setMassProps(m, inertia);
    }
    b.updateInertiaTensor();
    r.mass = r.rb->mass;
}

void BodyMirror::applyKinematic(RigidBody::Record& r) {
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

void BodyMirror::createBody(RigidBody::Record& r) {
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
    r.stamp = TransformChain::stamp(&r.rb->owner(), nullptr);
}

// Builds the collider's shape if what it is made from changed; true if it did.
// ---- shapes, colliders, bodies ----

namespace {
// Whether the built shape was made from these dimensions (the scale aside).
bool builtFrom(const Collider::Record& c, const Collider::Shape& s) {
    if (!c.shape || s.kind != c.kind) return false;
    switch (s.kind) {
        case Collider::Shape::Box: return s.size == c.size;
        case Collider::Shape::Sphere: return s.radius == c.radius;
        case Collider::Shape::Capsule: return s.radius == c.radius && s.height == c.height && s.axis == c.axis;
        case Collider::Shape::ConvexHull: return *s.points == c.points;
    }
    return false;
}
}  // namespace

bool BodyMirror::refreshShape(Collider::Record& c, glm::vec3 scale, const Collider::Shape& s, bool builtAsIs) {
    // The scale is read back from a matrix, so an object that only turns (a buoy rocking) gives
    // one that differs in the last bits: that is the same shape, not a new one in the world.
    const glm::vec3 off = glm::abs(scale - c.scale), within = glm::abs(c.scale) * 1e-5f;
    if ((builtAsIs || builtFrom(c, s)) && off.x <= within.x && off.y <= within.y && off.z <= within.z) return false;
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
        case Collider::Shape::Box: c.shape = std::make_unique<btBoxShape>(bt(s.size * a * 0.5f)); break;
        case Collider::Shape::Sphere:
            c.shape = std::make_unique<btSphereShape>(s.radius * std::max({a.x, a.y, a.z}));
            break;
        case Collider::Shape::Capsule: {
            float along = a[s.axis];
            float across = std::max(a[(s.axis + 1) % 3], a[(s.axis + 2) % 3]);
            float r = s.radius * across;
            float h = std::max(0.0f, s.height * along - 2 * r);  // the cylinder between the caps
            if (h <= 0)
                c.shape = std::make_unique<btSphereShape>(r);
            else if (s.axis == 0)
                c.shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (s.axis == 1)
                c.shape = std::make_unique<btCapsuleShape>(r, h);
            else
                c.shape = std::make_unique<btCapsuleShapeZ>(r, h);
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

RigidBody::Record* BodyMirror::bodyFor(Collider::Record& c) {
    // The walk up the parents is kept until the hierarchy changes anywhere.
    if (c.bodySeenAt != SceneObject::hierarchyVersion() || !c.bodySeenValid) {
        c.bodySeen = nullptr;
        for (SceneObject* o = &c.collider->owner(); o && !c.bodySeen; o = o->parent().get())
            for (auto& comp : o->components())
                if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && !rb->destroyPending()) {
                    c.bodySeen = rb;
                    break;
                }
        c.bodySeenAt = SceneObject::hierarchyVersion();
        c.bodySeenValid = true;
    }
    RigidBody* rb = c.bodySeen;
    return rb && rb->record_ && rb->record_->live ? rb->record_ : nullptr;
}

void BodyMirror::syncCollider(Collider::Record& c) {
    Collider& col = *c.collider;
    bool live = isBehaviourLive(col);
    const Collider::Shape shape = live ? col.shape() : Collider::Shape{};  // asked for once a step
    // A shape built from these very dimensions and centre had no problem then and has none now.
    const bool builtAsIs = live && c.problem.empty() && col.center == c.centerSeen && builtFrom(c, shape);
    if (live && !builtAsIs) {
        std::string problem = col.shapeProblem();
        if (!problem.empty()) {
            if (problem != c.problem)
                Log::error(col.describe() + ": " + problem + "; it takes no part in physics until mended");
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

    RigidBody::Record* body = bodyFor(c);
    const SceneObject* base = body ? &body->rb->owner() : nullptr;
    const SceneObject& owner = col.owner();
    const Transform& own = owner.transform();
    // A static collider's chain is its own transform and the chain above it, told apart so that
    // an object that only turned a little (kPlacedWithin) is not placed again.
    uint64_t stamp = body ? TransformChain::stamp(&owner, base) : TransformChain::stamp(owner.parentObject(), nullptr);
    glm::vec3 baseScale = base ? base->transform().localScale() : glm::vec3(1);
    bool moved = stamp != c.stamp || col.center != c.centerSeen || base != c.bodyObjectSeen ||
                 (base && baseScale != c.bodyScaleSeen) || !c.shape || (!body && own.changeCount() != c.ownChanges);
    if (moved && !body && stamp == c.stamp && col.center == c.centerSeen && !c.bodyObjectSeen && c.shape && builtAsIs &&
        c.objectInWorld && own.localPosition() == c.placedPosition && own.localScale() == c.placedScale &&
        turnedWithin(own.localRotation(), c.placedRotation, c.turnAllowed))
        moved = false;
    if (moved) {
        const glm::mat4& m = TransformChain::matrixUpTo(&owner, base);
        glm::vec3 scale{glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
        refreshShape(c, scale, shape, builtAsIs);
        glm::vec3 p = glm::vec3(m * glm::vec4(col.center, 1));
        c.local = pose(p, TransformChain::rotationUpTo(&owner, base));
        c.stamp = stamp;
        c.centerSeen = col.center;
        c.bodyObjectSeen = base;
        c.bodyScaleSeen = baseScale;
        if (!body) {
            c.ownChanges = own.changeCount();
            c.placedPosition = own.localPosition();
            c.placedScale = own.localScale();
            c.placedRotation = own.localRotation();
            // Turns are measured in the object's own axes: under a parent that scales unevenly
            // they are no plain turns in the world, and the object is placed after every change.
            const SceneObject* parent = owner.parentObject();
            if (parent && !scalesUniformly(parent->transform().localToWorld())) {
                c.turnAllowed = 0;
            } else {
                btVector3 middle;
                btScalar radius = 0;
                c.shape->getBoundingSphere(middle, radius);
                c.turnAllowed =
                    turnAllowedFor(glm::length(p - glm::vec3(m[3])) + middle.length() + radius, kPlacedWithin);
            }
        }
    } else if (!builtAsIs) {
        refreshShape(c, c.scale, shape, false);
    }
    c.body = body;

    bool ownObject = col.isTrigger || !body;
    if (!ownObject) {
        removeObject(c);
        if (body) {
            body->gathering.push_back(&c);
            body->solidsMoved = body->solidsMoved || moved;
        }
        return;
    }
    int bodyUid = body ? body->uid : 0;
    bool kindChanged = c.object && c.objectIsTrigger != col.isTrigger;
    if (!c.object || kindChanged) {
        removeObject(c);
        if (col.isTrigger) {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                        btCollisionObject::CF_STATIC_OBJECT);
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
            if (c.objectInWorld) placeBounds(c);
        }
    }
    if (!c.objectInWorld) {
        if (col.isTrigger)
            world_.addCollisionObject(c.object.get(), kGroupTrigger, kMaskTrigger);
        else
            world_.addRigidBody(static_cast<btRigidBody*>(c.object.get()), kGroupStatic, kMaskStatic);
        c.objectInWorld = true;
        // Static solids wait to be met; triggers stay awake, so a trigger that appears around a
        // resting body still notices it.
        c.object->forceActivationState(col.isTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
}

// A static collider that moves keeps bounds in the broadphase a little wider than its shape, set
// again only when the shape leaves them: Bullet moves a static object's entry out of its moving
// set two steps after its bounds last changed and back when they change, which costs ten times
// what a change of bounds within that set does; an object placed again now and then (see
// kPlacedWithin) would pay that each time.
void BodyMirror::placeBounds(Collider::Record& c) {
    constexpr btScalar kSlack = 0.1f;  // metres: a moored boat rocking stays within it
    btBroadphaseProxy* proxy = c.object->getBroadphaseHandle();
    btVector3 lo, hi;
    c.shape->getAabb(c.object->getWorldTransform(), lo, hi);
    const btVector3 contact(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= contact;
    hi += contact;
    const btVector3 &had0 = proxy->m_aabbMin, &had1 = proxy->m_aabbMax;
    if (lo.x() >= had0.x() && lo.y() >= had0.y() && lo.z() >= had0.z() && hi.x() <= had1.x() && hi.y() <= had1.y() &&
        hi.z() <= had1.z())
        return;
    const btVector3 slack(kSlack, kSlack, kSlack);
    world_.getBroadphase()->setAabb(proxy, lo - slack, hi + slack, world_.getDispatcher());
}

namespace {
// One collider at the body's own origin needs no compound around it: Bullet then meets two such
// bodies with their shapes' own algorithm (box against box). Compound against compound keeps a
// table of child pairs for every pair of bodies that come near: most of the 1.65 GB that 1,000
// bodies in one spot took.
bool needsNoCompound(const RigidBody::Record& r) {
    if (r.solids.size() != 1) return false;
    const btTransform& local = r.solids[0]->local;
    return local.getOrigin() == btVector3(0, 0, 0) && local.getRotation() == btQuaternion::getIdentity();
}
}  // namespace

void BodyMirror::rebuildCompound(RigidBody::Record& r) {
    bool wasIn = r.inWorld;
    removeBodyFromWorld(r);
    if (r.compound) retiredCompounds_.push_back(std::move(r.compound));
    r.compound = std::make_unique<btCompoundShape>(true, int(std::max<size_t>(r.gathering.size(), 1)));
    r.solids = r.gathering;
    r.built.clear();
    for (Collider::Record* c : r.solids) {
        r.compound->addChildShape(c->local, c->shape.get());
        r.built.emplace_back(c->uid, c->shapeVersion);
    }
    // The compound stays either way: it gives the body its inertia.
    r.body->setCollisionShape(needsNoCompound(r) ? r.solids[0]->shape.get() : r.compound.get());
    applyMass(r);
    if (wasIn) addBodyToWorld(r);
}

void BodyMirror::syncBodyShape(RigidBody::Record& r) {
    bool same = r.gathering.size() == r.built.size();
    for (size_t i = 0; same && i < r.gathering.size(); ++i)
        same = r.built[i].first == r.gathering[i]->uid && r.built[i].second == r.gathering[i]->shapeVersion;
    if (!same) {
        rebuildCompound(r);
    } else if (r.solidsMoved) {  // else every child stands where it was put
        bool changed = false;
        for (size_t i = 0; i < r.solids.size(); ++i) {
            const btTransform& now = r.compound->getChildTransform(int(i));
            const btTransform& want = r.solids[i]->local;
            if (now.getOrigin() != want.getOrigin() || now.getRotation() != want.getRotation()) {
                r.compound->updateChildTransform(int(i), want, false);
                changed = true;
            }
        }
        if (changed && needsNoCompound(r) != (r.body->getCollisionShape() != r.compound.get())) {
            rebuildCompound(r);  // the collider moved off the body's origin, or onto it
        } else if (changed) {
            r.compound->recalculateLocalAabb();
            if (r.inWorld) world_.updateSingleAabb(r.body.get());
        }
    }
    r.gathering.clear();
    r.solidsMoved = false;
}

void BodyMirror::syncBodySettings(RigidBody::Record& r) {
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

void BodyMirror::syncBodyPose(RigidBody::Record& r) {
    RigidBody& rb = *r.rb;
    btRigidBody& b = *r.body;
    uint64_t stamp = TransformChain::stamp(&rb.owner(), nullptr);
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

bool BodyMirror::stillResting(const RigidBody::Record& r, uint64_t hierarchy) const {
    const RigidBody& rb = *r.rb;
    if (!r.resting || r.restingSince != hierarchy || !r.live || !r.inWorld || r.kinematic || r.body->isActive())
        return false;
    if (rb.isKinematic != r.kinematic || rb.mass != r.mass || rb.useGravity != r.gravity ||
        rb.freezePosition != r.freezeP || rb.freezeRotation != r.freezeR || rb.velocityDirty_ ||
        rb.angularVelocityDirty_)
        return false;
    const SceneObject* base = &rb.owner();
    if (TransformChain::stamp(base, nullptr) != r.stamp) return false;
    // Its solids, as syncCollider would find them.
    for (const Collider::Record* c : r.solids) {
        const Collider& col = *c->collider;
        if (!isBehaviourLive(col) || col.isTrigger || !c->problem.empty() || c->bodyObjectSeen != base ||
            col.center != c->centerSeen || !builtFrom(*c, col.shape()) ||
            base->transform().localScale() != c->bodyScaleSeen || TransformChain::stamp(&col.owner(), base) != c->stamp)
            return false;
    }
    return true;
}

void BodyMirror::sync() {
    // Bodies first: a collider needs to know whether its body takes part.
    const uint64_t hierarchy = SceneObject::hierarchyVersion();
    for (auto& r : bodies_) {
        RigidBody& rb = *r->rb;
        r->live = rb.owner().activeInHierarchy() && !rb.destroyPending();
        if (r->live && !r->body) createBody(*r);
        if (!r->live) removeBodyFromWorld(*r);
        r->resting = stillResting(*r, hierarchy);
    }
    // A solid of a body that stays at rest has no object of its own and stayed a solid (stillResting
    // looked at it); a trigger on such a body has an object in the world, so it is synced.
    for (auto& c : colliders_)
        if (c && !(!c->objectInWorld && c->body && c->body->resting)) syncCollider(*c);
    for (auto& r : bodies_) {
        if (!r->live) {
            r->gathering.clear();
            r->solidsMoved = false;
            continue;
        }
        if (r->resting && r->gathering.empty()) continue;
        if (r->resting) {
            // A collider that joins a body at rest: its solids (passed by above) gather again.
            r->resting = false;
            for (Collider::Record* c : r->solids) syncCollider(*c);
        }
        syncBodyShape(*r);
        syncBodySettings(*r);
        syncBodyPose(*r);
        addBodyToWorld(*r);
        r->resting = r->inWorld && !r->kinematic && !r->body->isActive();
        r->restingSince = hierarchy;
    }
    // Triggers riding on bodies stand where their body stands now.
    for (auto& c : colliders_)
        if (c && c->live && c->body && c->objectInWorld) c->object->setWorldTransform(c->body->target * c->local);
    retired_.clear();
    retiredCompounds_.clear();
}

// ---- stepping ----

void BodyMirror::applyForcesAndDamping(float dt) {
    for (auto& r : bodies_) {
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

void BodyMirror::writeBack() {
    for (auto& r : bodies_) {
        if (!r->live) continue;
        btRigidBody& b = *r->body;
        // Asleep before the step and after it: nothing of it moved, its velocity was left at zero.
        if (r->resting && !b.isActive()) continue;
        RigidBody& rb = *r->rb;
        rb.velocity_ = gl(b.getLinearVelocity());
        rb.angularVelocity_ = gl(b.getAngularVelocity());
        if (r->kinematic) continue;
        if (b.isActive()) {
            const btTransform& w = b.getWorldTransform();
            Transform& t = rb.transform();
            t.setPosition(gl(w.getOrigin()));
            t.setRotation(gl(w.getRotation()));
            r->stamp = TransformChain::stamp(&rb.owner(), nullptr);
        }
        r->target = b.getWorldTransform();
    }
}

}  // namespace skipper
