#pragma once
// The frame, in order (the order of the subsystems within each pass is the app's, see
// Engine::setFrameOrder):
//  1. input backend delivers this frame's state      5. UI pointer events
//  2. time (delta capped at 0.1 s, scaled, smoothed)  6. onFrame, routines, onLateFrame
//  3. onStart of behaviours enabled since last frame  7. render: cameras, canvas, then the onGui pass
//  4. physics: fixed 0.02 s steps from an accumulator 8. deferred destructions, then a requested scene load
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace skipper {

class Behaviour;
class Component;
class SceneObject;

// A backend or engine service that takes part in the frame. Every hook is optional.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    // The subsystem's place in the frame ("physics", "renderer"...). Every pass walks the places in
    // the order the app gives (Engine::setFrameOrder), whatever order the subsystems joined in (most
    // join at first use); subsystems of one place go in the order they joined.
    virtual std::string_view place() const = 0;
    virtual void inputFrame() {}  // step 1
    // Each frame after input, with the frame's real delta (capped), also while the game is suspended.
    virtual void serviceFrame(float realDelta) {}
    // While any subsystem says so, the game is suspended as a phone suspends an app behind another
    // one: a frame runs input, services, rendering and the GUI hooks of subsystems only. No game time
    // passes, no behaviour runs and no pointer event reaches the UI.
    virtual bool suspendsGame() const { return false; }
    // When the game becomes suspended or resumes, after every serviceFrame of that frame.
    virtual void suspensionChanged(bool suspended) {}
    virtual void physicsStep(float dt) {}  // step 4: one simulation step and its callbacks
    virtual void pointerEvents() {}        // step 5
    virtual void render() {}               // step 7, before the GUI pass
    virtual void guiBegin() {}
    virtual void guiEnd() {}
    virtual void present() {}
    virtual void objectDestroyed(SceneObject&) {}
    virtual void sceneLoaded() {}
};

class Engine {
public:
    // Runs one frame with the given unscaled delta (already measured or fixed).
    static void frame(float unscaledDelta);

    // Destroys every object now (survivors too), stops routines and resets time. Subsystems stay.
    static void reset();

    // The places of the frame's passes in order, named by the app that assembles the engine. A
    // subsystem whose place is not among them cannot join (std::logic_error).
    static void setFrameOrder(std::vector<std::string> places);
    static void addSubsystem(Subsystem* s);
    static void removeSubsystem(Subsystem* s);
    // The process's one T, made and joined to the frame at the first call. Never destroyed:
    // components may still leave at process exit. T may keep its constructor private and befriend
    // Engine.
    template <class T>
    static T& joined() {
        static T* const one = [] {
            T* made = new T();
            addSubsystem(made);
            return made;
        }();
        return *one;
    }

    // Holds creation hooks back while a scene is built; the outermost end runs them in creation order.
    static void beginBatch();
    static void endBatch();
    static bool inBatch();

    // Calls into game code with the fault isolation of the engine: an escaping exception is logged
    // with its type, the component and the hook, and the call ends there.
    template <class F>
    static bool guarded(const Component* c, const char* hook, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            reportFault(c, hook, e);
        } catch (...) {
            reportUnknownFault(c, hook);
        }
        return false;
    }
    static void reportFault(const Component* c, const char* hook, const std::exception& e);
    static void reportUnknownFault(const Component* c, const char* hook);

    // Destroys pending objects now (end of frame does this).
    static void flushDestroyed();
    static void runPendingStarts();

    // Time scale 0 during a physics step stops the remaining steps of the frame.
    static float physicsAccumulator();

    // Whether a subsystem suspends the game now (see Subsystem::suspendsGame).
    static bool gameSuspended();

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class Component;
    friend class SceneManager;
    static void objectCreated(SceneObject* o);
    static void objectBecameActive(SceneObject& o);
    static void objectBecameInactive(SceneObject& o);
    static void componentAttached(Component& c);
    static void behaviourEnabledChanged(Behaviour& b);
    static void activate(Behaviour& b);
    static void deactivate(Behaviour& b);
    static void destroyHooks(Behaviour& b);
    static void requestDestroy(SceneObject& o);
    static void requestDestroy(Component& c);
    static void destroyNow(SceneObject* o, bool detach = true);
    static void replaceScene(const std::function<void()>& builder);
};

}  // namespace skipper
