#pragma once
// Small builders for physics tests: boxes, balls, and a behaviour that writes down what it hears.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace skipper::test {

// Records every trigger and contact callback with the other collider's object and the step.
class Recorder : public Behaviour {
public:
    struct Heard {
        std::string hook, other;
        uint64_t step;
        glm::vec3 point;  // where the pair touches, as the hook was told
    };
    std::vector<Heard> heard;

    void onTriggerEnter(Collider& o) override { note("enter", o); }
    void onTriggerStay(Collider& o) override { note("stay", o); }
    void onTriggerExit(Collider& o) override { note("exit", o); }
    void onContact(Collider& o) override { note("contact", o); }

    int count(std::string_view hook) const {
        int n = 0;
        for (auto& h : heard) n += h.hook == hook;
        return n;
    }
    uint64_t firstStep(std::string_view hook) const {
        for (auto& h : heard)
            if (h.hook == hook) return h.step;
        return 0;
    }

private:
    void note(const char* hook, Collider& o) { heard.push_back({hook, o.name(), Physics::stepCount(), Physics::contactPoint()}); }
};

inline Handle<SceneObject> makeBox(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false,
                                   Handle<SceneObject> parent = {}) {
    auto o = SceneObject::create(name, parent);
    o->transform().setPosition(position);
    auto c = o->addComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
}

inline Handle<SceneObject> makeBall(const std::string& name, glm::vec3 position, float radius = 0.25f,
                                    Handle<SceneObject> parent = {}) {
    auto o = SceneObject::create(name, parent);
    o->transform().setPosition(position);
    o->addComponent<SphereCollider>()->radius = radius;
    return o;
}

// A floating body: no gravity, so tests can move it at a set velocity.
inline Handle<RigidBody> addFloatingBody(Handle<SceneObject> o, bool kinematic = false) {
    auto rb = o->addComponent<RigidBody>();
    rb->useGravity = false;
    rb->isKinematic = kinematic;
    return rb;
}

}  // namespace skipper::test
