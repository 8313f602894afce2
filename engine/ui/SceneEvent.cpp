/*
 * Runs bound calls, stored as a target with a component type name and an operation name, and then
 * the listeners added in code. The names are looked up at each invoke, so a call meets whatever
 * the target holds at that moment, and a wrong name shows only when the event runs. Listeners are
 * kept under ids that count up from 1 and are not handed out again.
 */
#include "engine/ui/SceneEvent.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/ReferenceFault.h"
#include "engine/core/SceneObject.h"

namespace skipper {

bool SceneEvent::Call::operator==(const Call& o) const {
    return target == o.target && component == o.component && operation == o.operation && argument == o.argument;
}

bool SceneEvent::operator==(const SceneEvent& o) const { return calls == o.calls; }

void SceneEvent::addCall(Handle<SceneObject> target, std::string component, std::string operation,
                         OpArgument argument) {
    calls.push_back({target, std::move(component), std::move(operation), std::move(argument)});
}

int SceneEvent::addListener(std::function<void()> listener) {
    int id = nextListener_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void SceneEvent::removeListener(int id) {
    // An id that is no longer listed matches nothing, so a second removal has no effect.
    std::erase_if(listeners_, [&](const Listener& l) { return l.id == id; });
}

Component* SceneEvent::findTarget(const Call& call) {
    SceneObject* o = call.target.get();
    const TypeInfo* type = TypeRegistry::find(call.component);
    if (!o || !type) return nullptr;
    // With several matching components on the target, the first in component order takes the call.
    for (auto& c : o->components())
        if (!c->destroyPending() && c->typeInfo().isA(*type)) return c.get();
    return nullptr;
}

void SceneEvent::invoke(const Component* owner) const {
    // Copies: a call may change this event (a button rebinding itself) or destroy its owner.
    auto pending = calls;
    for (const Call& call : pending) {
        Component* target = findTarget(call);
        const std::string hook = call.component + "." + call.operation;
        if (!target) {
            Engine::guarded(owner, hook.c_str(), [&] {
                if (!call.target) throw ReferenceFault("the target object of a bound call to " + hook + " is gone");
                throw ReferenceFault(call.target->describe() + " has no " + call.component + " for a bound call to " +
                                     hook);
            });
            continue;
        }
        const OperationInfo* op = target->typeInfo().findOperation(call.operation);
        Engine::guarded(target, hook.c_str(), [&] {
            // Thrown inside the guard, so an unknown operation is handled like a fault of the call
            // itself and the loop goes on.
            if (!op) throw std::invalid_argument(target->typeInfo().name + " has no operation " + call.operation);
            op->invoke(*target, call.argument);
        });
    }
    // Copied only after the bound calls have run, so a listener they add runs in this same pass.
    // One added by a listener waits for the next invoke.
    auto listeners = listeners_;
    for (auto& l : listeners) Engine::guarded(owner, "event listener", [&] { l.fn(); });
}

}  // namespace skipper

SKIPPER_TYPE(skipper::SceneEvent, "SceneEvent") {}
