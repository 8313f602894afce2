#pragma once
// An ordered list of bound operations (set in the scene) plus listeners added in code. Buttons use
// one for their click; any behaviour may hold one as its own event (a reward's onSuccess).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/reflect/TypeRegistry.h"

namespace skipper {

class Component;
class SceneObject;

class SceneEvent {
public:
    // One bound operation: `operation` of the component of type `component` on `target`.
    struct Call {
        Handle<SceneObject> target;
        std::string component;  // registered type name; a subtype on the target matches too
        std::string operation;
        OpArgument argument;  // std::monostate: no argument
        bool operator==(const Call& o) const;
    };

    std::vector<Call> calls;

    void addCall(Handle<SceneObject> target, std::string component, std::string operation, OpArgument argument = {});
    // Listeners are not saved with the scene. The id removes the listener again.
    int addListener(std::function<void()> listener);
    void removeListener(int id);
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Runs every bound call in order, then every listener. Each runs guarded: a fault is logged
    // (naming the target, or `owner` when the target itself is missing) and the next one still runs.
    void invoke(const Component* owner = nullptr) const;

    // The component a call reaches now, or null (target gone, or no component of that type on it).
    static Component* findTarget(const Call& call);

    // Same bound calls (listeners are not compared).
    bool operator==(const SceneEvent& o) const;

private:
    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
};

}  // namespace skipper
