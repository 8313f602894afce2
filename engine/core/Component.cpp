/*
 * Answers a component's questions through its owner and passes destruction and enabled changes to
 * Engine, which runs the hooks. The accessors dereference the owner, so it must be set first.
 */
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace skipper {

Handle<SceneObject> Component::object() const { return Handle<SceneObject>(owner_); }
Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }

const TypeInfo& Component::typeInfo() const { return *type_; }

std::string Component::describe() const {
    // Copes with a missing type or owner, since fault reports use it.
    return (type_ ? type_->name : Object::describe()) + " on '" + (owner_ ? owner_->name() : "?") + "'";
}

void Component::destroy() { Engine::requestDestroy(*this); }

void Behaviour::setEnabled(bool on) {
    // Setting the same value again must not repeat onEnable or onDisable.
    if (enabled_ == on) return;
    enabled_ = on;
    Engine::behaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && owner().activeInHierarchy(); }

}  // namespace skipper

SKIPPER_TYPE(skipper::Component, "Component") {}
SKIPPER_TYPE(skipper::Behaviour, "Behaviour") { type.base<skipper::Component>(); }
