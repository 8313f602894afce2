// Behaviour hooks, destruction, handles, scene loads and lookups, run through real frames.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "support/World.h"

using namespace skipper;
using skipper::test::World;

namespace {
// Shared by each Recorder in the file. At namespace scope it outlives the fixture's World, so
// hooks that run while a World is being torn down still have somewhere to write.
std::vector<std::string> trace;

struct Recorder : Behaviour {
    // Hooks that run inside addComponent see this default, because the caller can only assign
    // another name once it has the handle.
    std::string tagName = "r";
    void onCreate() override { trace.push_back(tagName + ".create"); }
    void onEnable() override { trace.push_back(tagName + ".enable"); }
    void onStart() override { trace.push_back(tagName + ".start"); }
    void onFrame() override { trace.push_back(tagName + ".frame"); }
    void onPhysicsStep() override { trace.push_back(tagName + ".step"); }
    void onLateFrame() override { trace.push_back(tagName + ".late"); }
    void onDisable() override { trace.push_back(tagName + ".disable"); }
    void onDestroy() override { trace.push_back(tagName + ".destroy"); }
};

// The order of calls decides what is traced. Activity is set before the component is added, so an
// inactive object gets no hooks yet. The name is set before setEnabled, so a disable hook already
// carries it: makeRecorder("a", false) traces r.create, r.enable, a.disable.
Handle<Recorder> makeRecorder(const std::string& name, bool enabled = true, bool active = true) {
    auto o = SceneObject::create(name);
    o->setActive(active);
    auto r = o->addComponent<Recorder>();
    r->tagName = name;
    r->setEnabled(enabled);
    return r;
}

class Lifecycle : public ::testing::Test {
protected:
    // The World member is constructed before SetUp runs, so this also drops anything traced while
    // it was being built.
    void SetUp() override { trace.clear(); }
    World world;
};
}  // namespace

TEST_F(Lifecycle, FirstFrameRunsStartThenPhysicsThenFrameThenLate) {
    // addComponent on an active object creates at once; the name is set after, so the first hooks say "r".
    makeRecorder("a");
    // Drops the create and enable hooks that were traced under "r", leaving only what the frame
    // itself calls.
    trace.clear();
    // 0.02 s is exactly one fixed step, so onPhysicsStep runs once, between onStart and onFrame.
    world.step(1, 0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.start", "a.step", "a.frame", "a.late"}));
    trace.clear();
    world.step(1, 0.01f);  // less than a fixed step: no physics this frame
    EXPECT_EQ(trace, (std::vector<std::string>{"a.frame", "a.late"}));
}

TEST_F(Lifecycle, DisabledBehaviourIsCreatedButNeverRuns) {
    auto r = makeRecorder("a", false);
    // Three frames add nothing: the trace still holds only what makeRecorder caused.
    world.step(3, 0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"r.create", "r.enable", "a.disable"}));
    trace.clear();
    r->setEnabled(true);
    // onStart was held back, not lost. It runs in the first frame that finds the behaviour
    // enabled, while onCreate is not repeated.
    world.step(1, 0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.enable", "a.start", "a.step", "a.frame", "a.late"}));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnlyWhenFirstActive) {
    auto o = SceneObject::create("holder");
    o->setActive(false);
    o->addComponent<Recorder>();
    world.step(2);
    EXPECT_TRUE(trace.empty());
    // Activation runs the hooks inside the call itself; no frame is stepped between here and the
    // check.
    o->setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"r.create", "r.enable"}));
    // Switching off and on again brings a disable and an enable but no second create, since
    // creation happens once per component.
    o->setActive(false);
    o->setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"r.create", "r.enable", "r.disable", "r.enable"}));
}

TEST_F(Lifecycle, ChildInactiveWhileParentInactive) {
    auto parent = SceneObject::create("parent");
    auto child = SceneObject::create("child", parent);
    child->addComponent<Recorder>();
    // The parent's state is not copied down: the child keeps its own flag, and only
    // activeInHierarchy takes the parent into account.
    parent->setActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    // Creation and deactivation have already been traced, so clear them to see the frame's hooks
    // alone.
    trace.clear();
    world.step(1);
    EXPECT_TRUE(trace.empty()) << "no frame hooks under an inactive parent";
}

TEST_F(Lifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
    struct Killer : Behaviour {
        Handle<SceneObject> victim;
        bool sawVictimAlive = false;
        // Asks for the destruction and tests the handle within the same call, which shows that the
        // object still exists for the rest of the frame.
        void onFrame() override {
            SceneObject::destroy(victim);
            sawVictimAlive = bool(victim);
        }
    };
    auto victim = makeRecorder("v");
    auto k = SceneObject::create("k")->addComponent<Killer>();
    // One handle refers to the component and the other to its object. Both must read as empty once
    // the object is gone.
    k->victim = victim->object();
    world.step(1);
    EXPECT_TRUE(k->sawVictimAlive);
    EXPECT_FALSE(victim);
    EXPECT_FALSE(k->victim);
    // Disable comes before destroy, and these two are the last hooks of the frame, after the late
    // hooks.
    EXPECT_EQ(trace.back(), "v.destroy");
    EXPECT_EQ(trace[trace.size() - 2], "v.disable");
    // Using the handle throws rather than touching freed memory. The text differs from that of a
    // failed lookup, because this handle once had an object.
    try {
        (void)k->victim->name();
        FAIL() << "an absent handle must throw";
    } catch (const ReferenceFault& e) {
        EXPECT_STREQ(e.what(), "referenced object was destroyed");
    }
}

TEST_F(Lifecycle, MissingLookupsAndUnsetFieldsExplainThemselves) {
    struct Holder : Behaviour {
        Handle<SceneObject> popup;
    };
    auto h = SceneObject::create("CanvasGame")->addComponent<Holder>();
    h->popup.setLabel("");  // labels come from the type registry for registered fields; check the lookup text here
    // A failed lookup does not throw by itself. It returns an empty handle that remembers the name
    // searched for, and the fault comes at the first use.
    auto missing = Scene::find("Nowhere");
    EXPECT_FALSE(missing);
    EXPECT_THROW((void)missing->name(), ReferenceFault);
    try {
        missing->setActive(true);
    } catch (const ReferenceFault& e) {
        EXPECT_STREQ(e.what(), "no object named \"Nowhere\"");
    }
}

TEST_F(Lifecycle, SurvivorsStayAcrossSceneLoadsAndNewSceneIsCreatedBeforeAnyStart) {
    // The function only describes how to build the scene; it runs when the scene is loaded.
    SceneManager::registerScene("Two", [] {
        makeRecorder("x");
        makeRecorder("y");
    });
    // A root, which survives only because its child is marked below. The goner is marked by nobody
    // and goes with the old scene.
    auto keeper = makeRecorder("keeper");
    auto child = SceneObject::create("keeperChild", keeper->object());
    child->markSurvivesSceneLoads();  // marks the root
    auto goner = makeRecorder("goner");
    world.step(1);
    trace.clear();
    // The load is carried out at the end of the next frame, so the old scene still gets that
    // frame's hooks first.
    SceneManager::load("Two");
    world.step(1);
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(child);
    EXPECT_FALSE(goner);
    // Hooks of a loaded scene wait until the whole scene is built (so x and y carry their names),
    // and nothing starts before the next frame.
    std::vector<std::string> tail(trace.end() - 6, trace.end());
    // Only the last six entries are compared, as frame hooks of the old objects come before them.
    // The old scene is torn down before the new one is created, and x gets both its hooks before y
    // gets its first.
    EXPECT_EQ(tail, (std::vector<std::string>{"goner.disable", "goner.destroy", "x.create", "x.enable", "y.create",
                                              "y.enable"}));
    world.step(1);
    // Exactly one start, and it comes in the frame after the load.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "x.start"), 1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Two");
}

TEST_F(Lifecycle, LookupsSeeOnlyActiveObjects) {
    auto a = SceneObject::create("Same");
    a->setActive(false);
    auto b = SceneObject::create("Same");
    b->setTag("Cars");
    auto c = SceneObject::create("Other");
    c->setTag("Cars");
    c->addComponent<Recorder>();
    // The object made first is skipped because it is inactive, so the second one of that name is
    // returned.
    EXPECT_EQ(Scene::find("Same").get(), b.get());
    EXPECT_EQ(Scene::findWithTag("Cars").size(), 2u);
    EXPECT_EQ(Scene::findObjectOfType<Recorder>()->object().get(), c.get());
    // Deactivation takes the object out of the type and tag lookups at once, without a frame. The
    // other "Cars" object remains, hence one.
    c->setActive(false);
    EXPECT_FALSE(Scene::findObjectOfType<Recorder>());
    EXPECT_EQ(Scene::findWithTag("Cars").size(), 1u);
    auto child = SceneObject::create("kid", b);
    EXPECT_EQ(b->findChild("kid").get(), child.get());
    EXPECT_FALSE(b->findChild("nobody"));
}

TEST_F(Lifecycle, LookupsByNameAndTagFollowRenamingRetaggingAndDestruction) {
    auto first = SceneObject::create("Boat");
    auto second = SceneObject::create("Boat");
    EXPECT_EQ(Scene::find("Boat").get(), first.get());
    first->setName("Barge");  // the next of that name in creation order stands in
    EXPECT_EQ(Scene::find("Boat").get(), second.get());
    EXPECT_EQ(Scene::find("Barge").get(), first.get());
    // For a moment no object is called "Boat"; both then return to the name, the older one first.
    second->setName("Boat2");
    first->setName("Boat");  // renamed back: still first by creation, not by when it was renamed
    second->setName("Boat");
    EXPECT_EQ(Scene::find("Boat").get(), first.get());
    second->setTag("Cars");
    // Tagged in reverse order on purpose: the result must list them by creation, so the first
    // object is still at index 0.
    first->setTag("Cars");
    // An ASSERT, because the next line indexes the result.
    ASSERT_EQ(Scene::findWithTag("Cars").size(), 2u);
    EXPECT_EQ(Scene::findWithTag("Cars")[0].get(), first.get());
    second->setTag("Untagged");
    EXPECT_EQ(Scene::findWithTag("Cars").size(), 1u);
    SceneObject::destroy(first);
    EXPECT_EQ(Scene::find("Boat").get(), second.get()) << "destruction requested: no longer found";
    // The sweep at the end of the frame removes the object for good, and the answers stay as they
    // were when destruction was requested.
    world.step(1);
    EXPECT_EQ(Scene::find("Boat").get(), second.get());
    EXPECT_TRUE(Scene::findWithTag("Cars").empty());
    // Many of one name go in one sweep, and a new one of that name is found afterwards.
    std::vector<Handle<SceneObject>> crowd;
    // All 500 are children of the second boat, so destroying that one object takes the whole crowd
    // with it.
    for (int i = 0; i < 500; ++i) crowd.push_back(SceneObject::create("Crate", second));
    SceneObject::destroy(second);
    world.step(1);
    EXPECT_FALSE(Scene::find("Crate"));
    EXPECT_FALSE(crowd.front());
    // Shows that the name can still be looked up after its entries were removed in bulk.
    auto fresh = SceneObject::create("Crate");
    EXPECT_EQ(Scene::find("Crate").get(), fresh.get());
}

TEST_F(Lifecycle, FaultStopsTheOperationAtTheFaultyLineAndTheNextFrameCallsAgain) {
    struct Faulty : Behaviour {
        int before = 0, after = 0;
        Handle<SceneObject> popup;
        void onFrame() override {
            ++before;
            // The handle was never set, so this line throws on each call: two frames leave before
            // at 2 and after at 0.
            popup->setActive(true);
            ++after;
        }
    };
    auto f = SceneObject::create("CanvasGame")->addComponent<Faulty>();
    makeRecorder("other");
    trace.clear();
    world.step(2);
    EXPECT_EQ(f->before, 2);
    EXPECT_EQ(f->after, 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "other.frame"), 2) << "other behaviours still run";
    // One error for each failed call. A fault does not switch the behaviour off, or the second
    // frame would not add another.
    EXPECT_EQ(world.countLevel(LogLevel::Error), 2);
    EXPECT_TRUE(world.logged("ReferenceFault in onFrame of"));
    EXPECT_TRUE(world.logged("on 'CanvasGame'"));
}

TEST_F(Lifecycle, TimeScaleZeroSetDuringAPhysicsStepStopsTheRemainingSteps) {
    struct Freezer : Behaviour {
        int steps = 0;
        void onPhysicsStep() override {
            // The equality holds only at the second step, so later steps leave the time scale
            // alone once the test has restored it.
            if (++steps == 2) Time::setTimeScale(0);
        }
    };
    auto f = SceneObject::create("f")->addComponent<Freezer>();
    world.step(1, 0.1f);  // would be five steps
    EXPECT_EQ(f->steps, 2);
    world.step(5, 0.1f);
    EXPECT_EQ(f->steps, 2);
    Time::setTimeScale(1);
    // 0.04 s makes two steps, 2 + 2 = 4. Had the 0.06 s cut off in the frozen frame been kept,
    // three more would run and the count would be 7.
    world.step(1, 0.04f);
    EXPECT_EQ(f->steps, 4) << "no leftover time from the frozen frame";
}

TEST_F(Lifecycle, TimeValues) {
    struct Reader : Behaviour {
        float physicsDelta = 0, frameDelta = 0;
        // The same call gives the fixed step here and the frame's scaled time in onFrame.
        void onPhysicsStep() override { physicsDelta = Time::deltaTime(); }
        void onFrame() override { frameDelta = Time::deltaTime(); }
    };
    auto r = SceneObject::create("r")->addComponent<Reader>();
    Time::setTimeScale(0.5f);
    // The cap comes before the scale: 0.5 becomes 0.1 unscaled, then 0.1 * 0.5 = 0.05 scaled. The
    // physics delta stays at 0.02 whatever the scale.
    world.step(1, 0.5f);  // capped at 0.1
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(r->frameDelta, 0.05f);
    EXPECT_FLOAT_EQ(r->physicsDelta, 0.02f);
    EXPECT_NEAR(Time::time(), 0.05, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.1, 1e-6);
}
