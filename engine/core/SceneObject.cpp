/*
 * Creates scene objects, links them into a tree and keeps their effective active state, components
 * and index entries in step. The parent holds plain pointers to its children, while each object
 * owns its components. A change of active flag or parent ends in refreshActive, which carries the
 * result down the subtree and tells Engine about each object that switched. Structural changes
 * raise hierarchyVersion_, so caches built on the tree can notice them.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace skipper {

namespace {
// A fresh component's unset reference fields get a label naming the field, its type and the object,
// so using one says what is missing: set here, where the component first has its owner and type.
void labelUnsetReferences(Component& c) {
    for (const FieldInfo* f : c.typeInfo().allFields()) {
        if (f->kind != FieldKind::ObjectRef && f->kind != FieldKind::ComponentRef) continue;
        void* h = f->address(&c);
        if (!f->handle.isSet(h))
            f->handle.setLabel(h,
                               "field `" + f->name + "` of " + c.typeInfo().name + " on '" + c.name() + "' is not set");
    }
}
}  // namespace

Handle<SceneObject> SceneObject::create(std::string name, Handle<SceneObject> parent) {
    auto* o = new SceneObject();
    ++hierarchyVersion_;
    o->name_ = std::move(name);
    Engine::objectCreated(o);
    auto t = std::make_unique<Transform>();
    o->transform_ = t.get();
    o->attach(std::move(t), TypeRegistry::ensure<Transform>());
    if (SceneObject* p = parent.get()) {
        o->parent_ = p;
        p->children_.push_back(o);
    }
    // activeInHierarchy_ starts false, so under an active parent, or none, this first refresh
    // counts as a switch and reports the object to Engine. Under an inactive parent nothing is
    // reported and everActive_ stays false.
    o->refreshActive(o->parent_ ? o->parent_->activeInHierarchy_ : true);
    return Handle<SceneObject>(o);
}

void SceneObject::destroy(Handle<SceneObject> object) {
    if (SceneObject* o = object.get()) Engine::requestDestroy(*o);
}

SceneObject::~SceneObject() = default;

void SceneObject::setName(std::string n) {
    if (n == name_) return;
    // The exchange stores the new name and yields the old one, which the index needs to find the
    // list to leave.
    std::string before = std::exchange(name_, std::move(n));
    // While the creation index is 0 the Scene index is left alone.
    if (creationIndex_) Scene::indexRename(*this, before);
}

void SceneObject::setTag(std::string t) {
    if (t == tag_) return;
    std::string before = std::exchange(tag_, std::move(t));
    if (creationIndex_) Scene::indexRetag(*this, before);
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// An object is active in the world only if its own flag and its parent's effective state are both
// on. When the result is unchanged the walk stops, since the children would see the same parent
// state as before.
void SceneObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    ++hierarchyVersion_;
    if (now) {
        everActive_ = true;
        Engine::objectBecameActive(*this);
    } else {
        Engine::objectBecameInactive(*this);
    }
    // A hook above may have changed this object's state again; children follow what holds now.
    auto kids = children_;
    // Walks a copy, because activation hooks may add or move children while the loop runs.
    for (SceneObject* c : kids) c->refreshActive(activeInHierarchy_);
}

void SceneObject::setParent(Handle<SceneObject> newParentHandle, bool keepWorldPose) {
    SceneObject* np = newParentHandle.get();
    if (np == parent_) return;
    // The walk starts at the new parent itself, so an object cannot become its own parent either.
    for (SceneObject* a = np; a; a = a->parent_)
        if (a == this) return;  // would make a cycle
    // Read before the link changes, since afterwards the same local pose would give another world
    // pose.
    glm::vec3 pos = transform_->position();
    glm::quat rot = transform_->rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = np;
    ++hierarchyVersion_;
    if (np) np->children_.push_back(this);
    // Without keepWorldPose no setter runs below, so this call alone marks the old world values
    // stale.
    transform_->parentChanged();
    // Position and rotation are restored, but the local scale is kept, so world size can change
    // with the parent. An object at world x 5 moved under an unrotated, unscaled parent at x 3
    // gets local x 2.
    if (keepWorldPose) {
        transform_->setPosition(pos);
        transform_->setRotation(rot);
    }
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

bool SceneObject::survivesSceneLoads() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->survives_;
}

Handle<SceneObject> SceneObject::findChild(std::string_view childName) const {
    for (SceneObject* c : children_)
        if (c->name_ == childName && !c->destroyPending_) return Handle<SceneObject>(c);
    return Handle<SceneObject>::missing("no child named \"" + std::string(childName) + "\" under '" + name_ + "'");
}

Component* SceneObject::addComponent(const TypeInfo& type) {
    if (!type.factory) throw std::runtime_error("type " + type.name + " cannot be created by name");
    auto c = type.factory();
    Component* raw = c.get();
    attach(std::move(c), type);
    return raw;
}

void SceneObject::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    // Owner and type come first because labelling the reference fields reads the type, and Engine
    // is told last, when the component is in place.
    c->owner_ = this;
    c->type_ = &type;
    // Taken before the move empties `c`; it stays valid as the vector grows, since only the owning
    // pointers move.
    Component& ref = *c;
    components_.push_back(std::move(c));
    ++hierarchyVersion_;
    labelUnsetReferences(ref);
    Engine::componentAttached(ref);
}

}  // namespace skipper
