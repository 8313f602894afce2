// The lifetime behaviour base through the engine's hooks: the order of steps and announcements,
// late subscribers, repeated announcements, early destruction and the failure rules.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/Lifetime.h"
#include "game/framework/LifetimeBehaviour.h"
#include "support/World.h"

using namespace skipper;
using namespace Packages::LifetimeManagement;
using skipper::test::World;

namespace BehaviourTest {

using Order = std::vector<std::string>;
// Staged, Watcher and RegistryEar all append to this one log, so its sequence shows who ran before
// whom. Being global it outlives a test, hence the clear in SetUp.
Order order;

// Records its three steps; can be told to fail in them.
struct Staged : LifetimeBehaviour {
    // Counts down once per Construct: with 1 the first call throws and the second succeeds.
    int constructFailures = 0;
    bool initializeFails = false;
    // Starts true so that a later false proves Construct ran and looked.
    bool registryAtConstruct = true;

    // The step is logged before the throw, so a failed attempt shows up in the order too, and two
    // attempts show as two entries.
    void Construct() override {
        LifetimeBehaviour::Construct();
        order.push_back("Construct");
        registryAtConstruct = bool(Scene::find("Lifetime"));
        if (constructFailures-- > 0) throw std::runtime_error("construct failed");
    }
    void Initialize() override {
        LifetimeBehaviour::Initialize();
        order.push_back("Initialize");
        if (initializeFails) throw std::runtime_error("initialize failed");
    }
    void Dispose() override { order.push_back("Dispose"); }
    // The flags are the base's; opened here so that the failure table can check them after a
    // throw.
    bool hasConstructed() const { return constructed; }
    bool hasInitialized() const { return initialized; }
};

}  // namespace BehaviourTest

SKIPPER_TYPE(BehaviourTest::Staged, "BehaviourTest::Staged") { type.base<LifetimeBehaviour>(); }

namespace BehaviourTest {
namespace {

// The object's own subscriber ("own constructed") or the registry's ("registry constructed").
struct Watcher {
    std::string tag;
    std::string throwsOn = "";
    void constructed(ILifetimeConstructable&) { note("constructed"); }
    void initialized(ILifetimeInitializable&) { note("initialized"); }
    void disposed(ILifetimeDisposable&) { note("disposed"); }
    // Logs first, throws second. With tag "own" and throwsOn "disposed" the log gains "own
    // disposed", and the exception reads "own disposed subscriber failed", the text the failure
    // table looks for in the world's log.
    void note(const std::string& moment) {
        order.push_back(tag + " " + moment);
        if (moment == throwsOn) throw std::runtime_error(tag + " " + moment + " subscriber failed");
    }
    // The callbacks hold this watcher's address, so it must stay in place for as long as an
    // announcement can still reach it.
    void subscribeTo(ILifetime& l) {
        l.SubscribeConstructed({this, &Watcher::constructed});
        l.SubscribeInitialized({this, &Watcher::initialized});
        l.SubscribeDisposed({this, &Watcher::disposed});
    }
};

// Listens through the registry, so it is handed the concrete Staged, where an object's own
// subscribers get the interface of the moment.
struct RegistryEar {
    void constructed(Staged&) { order.push_back("registry constructed"); }
    void initialized(Staged&) { order.push_back("registry initialized"); }
    void disposed(Staged&) { order.push_back("registry disposed"); }
};

class LifetimeBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        skipper::TypeRegistry::add<Staged>();
        order.clear();
    }
    // Made on an inactive object, so that nothing has run yet.
    Handle<Staged> dormant(const std::string& name) {
        auto o = SceneObject::create(name);
        // Deactivated before the component is added: on an active object Construct would run
        // inside addComponent, before a test could set failure flags or subscribe. setActive(true)
        // then starts it.
        o->setActive(false);
        return o->addComponent<Staged>();
    }
    // Calling the registry also brings it into being, so a test about its creation must not call
    // this.
    void hearRegistry() {
        Lifetime::AddConstructedCallback<Staged>({&ear, &RegistryEar::constructed});
        Lifetime::AddInitializedCallback<Staged>({&ear, &RegistryEar::initialized});
        Lifetime::AddDisposedCallback<Staged>({&ear, &RegistryEar::disposed});
    }
    World world;
    RegistryEar ear;
};

TEST_F(LifetimeBehaviourTest, StepsRunOnceInOrderAndAnnounceToSubscribersThenTheRegistry) {
    hearRegistry();
    auto s = dormant("s");
    Watcher own{"own"};
    own.subscribeTo(*s);
    // Activation alone runs construction; Initialize waits for a frame.
    s->object()->setActive(true);
    EXPECT_EQ(order, (Order{"Construct", "own constructed", "registry constructed"}));
    // Three frames, yet one Initialize: further frames must not repeat the step.
    world.step(3);
    EXPECT_EQ(order, (Order{"Construct", "own constructed", "registry constructed", "Initialize", "own initialized",
                            "registry initialized"}));
    EXPECT_EQ(Lifetime::GetCached<Staged>(), s.get());
    order.clear();
    SceneObject::destroy(s->object());
    world.step();
    // Disposal is announced before Dispose runs, so subscribers still see the object as it was.
    EXPECT_EQ(order, (Order{"own disposed", "registry disposed", "Dispose"}));
    EXPECT_EQ(Lifetime::GetCached<Staged>(), nullptr);
}

TEST_F(LifetimeBehaviourTest, SubscriberAfterTheMomentIsCalledAtOnceAndNotKept) {
    struct Case {
        const char* moment;
        std::function<void(Staged&)> announce;
        std::function<void(Staged&, Watcher&)> subscribe;
    };
    const Case cases[] = {
        {"constructed", [](Staged& s) { s.FireConstructedEvent(); },
         [](Staged& s, Watcher& w) {
             s.SubscribeConstructed({&w, &Watcher::constructed});
         }},
        {"initialized", [](Staged& s) { s.FireInitializedEvent(); },
         [](Staged& s, Watcher& w) {
             s.SubscribeInitialized({&w, &Watcher::initialized});
         }},
        {"disposed", [](Staged& s) { s.FireDisposedEvent(); },
         [](Staged& s, Watcher& w) {
             s.SubscribeDisposed({&w, &Watcher::disposed});
         }},
    };
    // Active from the start, so after one frame the first two moments have passed; the third is
    // brought about by hand in the loop.
    auto s = SceneObject::create("s")->addComponent<Staged>();
    world.step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        if (std::string(c.moment) == "disposed") c.announce(*s);  // announced without destroying
        Watcher late{"late"};
        // Cleared after the moment has passed, so the entry checked next can only come from the
        // act of subscribing.
        order.clear();
        c.subscribe(*s, late);
        EXPECT_EQ(order, Order{std::string("late ") + c.moment});
        c.announce(*s);
        EXPECT_EQ(order.size(), 1u) << "a second announcement does not reach it";
    }
}

TEST_F(LifetimeBehaviourTest, RepeatedInitialisedAnnouncementReachesOnlyTheRegistryAndListsTwice) {
    hearRegistry();
    auto s = dormant("s");
    Watcher own{"own"};
    s->SubscribeInitialized({&own, &Watcher::initialized});
    s->object()->setActive(true);
    world.step();
    order.clear();
    // Second announcement of the same moment: the first, made during the frame, already used up
    // the object's own subscriber. The registry has no such limit; it tells its callbacks and
    // lists the object again, giving 2 entries.
    s->FireInitializedEvent();
    EXPECT_EQ(order, Order{"registry initialized"});
    EXPECT_EQ(Lifetime::GetCachedList<Staged>().size(), 2u);
    // Takes away one entry of the two, 2 - 1 = 1, although the object itself is still alive.
    s->FireDisposedEvent();
    EXPECT_EQ(Lifetime::GetCachedList<Staged>(), std::vector<Staged*>{s.get()});
}

TEST_F(LifetimeBehaviourTest, DestroyedBeforeItsFirstFrameIsDisposedWithoutBeingInitialised) {
    hearRegistry();
    // Listed before the spawner runs, so the last check shows that disposing of an object that was
    // never listed leaves other entries alone.
    auto kept = SceneObject::create("kept")->addComponent<Staged>();
    world.step();
    order.clear();
    // Made and destroyed within one frame, after that frame's starts.
    struct Spawner : Behaviour {
        void onFrame() override {
            // exchange returns the old value: false on the first frame, which goes on, and true
            // afterwards, which returns. One object is made, however many frames follow.
            if (std::exchange(done, true)) return;
            auto s = SceneObject::create("s");
            s->addComponent<Staged>();
            SceneObject::destroy(s);
        }
        bool done = false;
    };
    SceneObject::create("spawner")->addComponent<Spawner>();
    world.step(2);
    EXPECT_EQ(order, (Order{"Construct", "registry constructed", "registry disposed", "Dispose"}));
    EXPECT_EQ(Lifetime::GetCachedList<Staged>(), std::vector<Staged*>{kept.get()});
}

TEST_F(LifetimeBehaviourTest, FirstLifetimeBehaviourCreatesTheRegistryWhenItAnnouncesItsConstruction) {
    ASSERT_FALSE(Scene::find("Lifetime"));
    auto s = dormant("s");
    // Starts true for the same reason as registryAtConstruct: a call to the probe has to turn it
    // false.
    bool registryAtSubscriber = true;
    struct Probe {
        bool* seen;
        void constructed(ILifetimeConstructable&) { *seen = bool(Scene::find("Lifetime")); }
    } probe{&registryAtSubscriber};
    s->SubscribeConstructed({&probe, &Probe::constructed});
    s->object()->setActive(true);
    EXPECT_FALSE(s->registryAtConstruct);
    EXPECT_FALSE(registryAtSubscriber) << "own subscribers hear first";
    EXPECT_TRUE(Scene::find("Lifetime"));
}

TEST_F(LifetimeBehaviourTest, FailuresStopWhereTheyHappen) {
    struct Case {
        const char* name;
        std::function<void(Staged&, Watcher&)> setup;
        Order order;
        const char* logged;
    };
    // The first row logs Construct twice: constructFailures is 1, so activation throws, and the
    // next frame finds the object not constructed and tries again before it initialises. In the
    // second row disposal is still announced and Dispose still runs, though Initialize failed.
    const Case cases[] = {
        {"Construct throws: nothing announced, the initialisation step constructs again",
         [](Staged& s, Watcher&) { s.constructFailures = 1; },
         {"Construct", "Construct", "own constructed", "registry constructed", "Initialize", "own initialized",
          "registry initialized", "own disposed", "registry disposed", "Dispose"},
         "construct failed"},
        {"Initialize throws: not announced, not listed",
         [](Staged& s, Watcher&) { s.initializeFails = true; },
         {"Construct", "own constructed", "registry constructed", "Initialize", "own disposed", "registry disposed",
          "Dispose"},
         "initialize failed"},
        {"a Constructed subscriber throws: the registry is not told",
         [](Staged&, Watcher& w) { w.throwsOn = "constructed"; },
         {"Construct", "own constructed", "Initialize", "own initialized", "registry initialized", "own disposed",
          "registry disposed", "Dispose"},
         "own constructed subscriber failed"},
        {"a Disposed subscriber throws: neither the registry nor Dispose follow",
         [](Staged&, Watcher& w) { w.throwsOn = "disposed"; },
         {"Construct", "own constructed", "registry constructed", "Initialize", "own initialized",
          "registry initialized", "own disposed"},
         "own disposed subscriber failed"},
    };
    // Subscribed once for the whole table; the registry and its callbacks carry over from row to
    // row.
    hearRegistry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        order.clear();
        // Otherwise text logged by an earlier row could satisfy this row's check.
        world.clearLog();
        auto s = dormant("s");
        Watcher own{"own"};
        c.setup(*s, own);
        own.subscribeTo(*s);
        s->object()->setActive(true);
        world.step();
        EXPECT_EQ(s->hasInitialized(), !s->initializeFails);
        // Holds in all four rows: a throwing Constructed subscriber does not undo the
        // construction, and a throwing Construct has been repeated by now.
        EXPECT_TRUE(s->hasConstructed());
        EXPECT_EQ(Lifetime::GetCachedList<Staged>().size(), s->initializeFails ? 0u : 1u);
        SceneObject::destroy(s->object());
        world.step();
        EXPECT_EQ(order, c.order);
        EXPECT_TRUE(world.logged(c.logged));
        // Even a registry never told of the disposal hands out no destroyed object.
        EXPECT_EQ(Lifetime::GetCached<Staged>(), nullptr);
        EXPECT_TRUE(Lifetime::GetCachedList<Staged>().empty());
    }
}

}  // namespace
}  // namespace BehaviourTest
