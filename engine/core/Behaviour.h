#pragma once
// A component with an enabled flag and the engine's hooks (see the frame order in Engine.h).
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace skipper {

class Collider;

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, and its object active in the world.
    bool isActiveAndEnabled() const;

    // At creation, when the object is first active in the world, even if disabled.
    virtual void onCreate() {}
    virtual void onEnable() {}
    // Once, before the behaviour's first frame, only while enabled.
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onLateFrame() {}
    virtual void onGui() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Reach behaviours on active objects whether enabled or not.
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerStay(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onContact(Collider& other) {}

    RoutineHandle startRoutine(Routine routine) { return Routines::start(*this, std::move(routine)); }
    void stopAllRoutines() { Routines::stopAllOf(*this); }

    bool created() const { return created_; }
    bool started() const { return started_; }

private:
    friend class Engine;
    friend class SceneObject;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not yet
    uint32_t hookMask_ = 0;
};

}  // namespace skipper
