// The lifetime registry: whom callbacks reach, what the caches hold and in which order, the
// singleton across scene loads, and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/CallbackError.h"
#include "game/framework/ILifetime.h"
#include "game/framework/Lifetime.h"
#include "game/framework/LifetimeBehaviour.h"
#include "game/framework/TimeManager.h"
#include "support/World.h"

using namespace skipper;
using namespace Packages;
using namespace Packages::LifetimeManagement;
using skipper::test::World;

namespace RegistryTest {

// A plain interface that is not a lifetime one; it gets a node because a lifetime class has it.
struct IMark : virtual FrameworkObject {};
// IMark is inherited and registered at this level alone. RegDerived gets it through its base, and
// RegOther does not have it.
struct RegBase : LifetimeBehaviour, virtual IMark {};
struct RegDerived : RegBase {};
struct RegOther : LifetimeBehaviour {};

// Registered as implementing IMislabelled, which the class does not: the checked call catches it.
struct IMislabelled : virtual FrameworkObject {};
struct Mislabelled : LifetimeBehaviour {};

// Never registered: the registry has no node for it.
struct Unlisted : LifetimeBehaviour {};

// A lifetime object that is not a behaviour and reports its moments by hand.
struct Plain : virtual ILifetimeInitializable, virtual ILifetimeDisposable {
    // Make it with make_shared when it is to be cached: the registry refuses one that lives on the
    // stack, as the last test shows.
    explicit Plain(std::string n) : name(std::move(n)) {}
    std::string name;
    Event<InitializedCallback, Plain> initialized;
    Event<DisposedCallback, Plain> disposed;
    void SubscribeInitialized(InitializedCallback c) override { initialized.Subscribe(c); }
    void UnsubscribeInitialized(InitializedCallback c) override { initialized.Unsubscribe(c); }
    // Reports straight to the registry and keeps no flag, so a test may report the same moment as
    // often as it likes.
    void FireInitializedEvent() override { Lifetime::OnInitialized(*this); }
    void SubscribeDisposed(DisposedCallback c) override { disposed.Subscribe(c); }
    void UnsubscribeDisposed(DisposedCallback c) override { disposed.Unsubscribe(c); }
    void FireDisposedEvent() override { Lifetime::OnDisposed(*this); }
};

}  // namespace RegistryTest

SKIPPER_TYPE(RegistryTest::IMark, "RegistryTest::IMark") { type.interfaceType(); }
SKIPPER_TYPE(RegistryTest::RegBase, "RegistryTest::RegBase") {
    type.base<LifetimeBehaviour>();
    type.interfaces<RegistryTest::IMark>();
}
SKIPPER_TYPE(RegistryTest::RegDerived, "RegistryTest::RegDerived") { type.base<RegistryTest::RegBase>(); }
SKIPPER_TYPE(RegistryTest::RegOther, "RegistryTest::RegOther") { type.base<LifetimeBehaviour>(); }
SKIPPER_TYPE(RegistryTest::IMislabelled, "RegistryTest::IMislabelled") { type.interfaceType(); }
SKIPPER_TYPE(RegistryTest::Mislabelled, "RegistryTest::Mislabelled") {
    type.base<LifetimeBehaviour>();
    // This compiles although the C++ class has no such base, so the mismatch comes out at run
    // time, when a callback is about to be called.
    type.interfaces<RegistryTest::IMislabelled>();
}
SKIPPER_TYPE(RegistryTest::Plain, "RegistryTest::Plain") {
    type.interfaces<ILifetimeInitializable, ILifetimeDisposable>();
}

namespace RegistryTest {
namespace {

using Heard = std::vector<std::string>;
// One log for all ears, whatever their M; cleared in SetUp and by tests between phases because it
// outlives them.
Heard heard;

// An ear may be handed just an interface such as IMark, which has no name, so the object's real
// class is asked at run time: first for a component, then for Plain. An object that is neither
// gives "?".
std::string nameOf(FrameworkObject& o) {
    if (auto* c = dynamic_cast<Component*>(&o)) return c->name();
    if (auto* p = dynamic_cast<Plain*>(&o)) return p->name;
    return "?";
}

// Hears the moments of objects of M; "tag initialized b1".
template <class M>
struct Ear {
    std::string tag;
    bool throws = false;
    void constructed(M& m) { note("constructed", m); }
    void initialized(M& m) { note("initialized", m); }
    void disposed(M& m) { note("disposed", m); }
    void note(const char* what, M& m) {
        heard.push_back(tag + " " + what + " " + nameOf(m));
        if (throws) throw std::runtime_error(tag + " failed");
    }
    // Each call builds a new callback from the same ear and method. Removal works with such a
    // fresh copy, so callbacks are matched by what they point to; another ear's callback does not
    // match.
    Lifetime::Callback<M> onConstructed() { return {this, &Ear::constructed}; }
    Lifetime::Callback<M> onInitialized() { return {this, &Ear::initialized}; }
    Lifetime::Callback<M> onDisposed() { return {this, &Ear::disposed}; }
};

class LifetimeRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        skipper::TypeRegistry::addEach<RegistryTest::IMark, RegistryTest::RegBase, RegistryTest::RegDerived,
                                       RegistryTest::RegOther, RegistryTest::IMislabelled, RegistryTest::Mislabelled,
                                       RegistryTest::Plain>();
        heard.clear();
    }
    // The object is active, so its construction has run when this returns, but it is initialised,
    // and thus cached, at the next world.step().
    template <class T>
    Handle<T> spawn(const std::string& name) {
        return SceneObject::create(name)->addComponent<T>();
    }
    // Keeps order and repeats, since the cache tests check both. The pointers must still point to
    // live objects, because nameOf reads from them.
    template <class M>
    static std::vector<std::string> names(const std::vector<M*>& list) {
        std::vector<std::string> out;
        for (M* m : list) out.push_back(nameOf(*m));
        return out;
    }
    World world;
};

// ---- whom callbacks reach ----

TEST_F(LifetimeRegistry, CallbacksReachTheExactClassAndItsInterfacesButNotItsBaseClasses) {
    struct Case {
        const char* type;
        std::function<void()> add, remove;
        bool hears;
    };
    // The pointer argument is null and is never read; its type alone tells the lambda what M is.
    // The ear is shared by the add and remove closures, which keeps it alive at one address after
    // caseFor returns.
    auto caseFor = [](auto* typeTag, const char* name, bool hears) {
        using M = std::remove_pointer_t<decltype(typeTag)>;
        auto ear = std::make_shared<Ear<M>>(Ear<M>{name});
        return Case{name, [ear] { Lifetime::AddInitializedCallback<M>(ear->onInitialized()); },
                    [ear] { Lifetime::RemoveInitializedCallback<M>(ear->onInitialized()); }, hears};
    };
    const Case cases[] = {
        caseFor((RegDerived*)nullptr, "RegDerived", true),
        caseFor((RegBase*)nullptr, "RegBase", false),
        caseFor((LifetimeBehaviour*)nullptr, "LifetimeBehaviour", false),
        caseFor((IMark*)nullptr, "IMark", true),  // implemented through the base class
        caseFor((ILifetimeInitializable*)nullptr, "ILifetimeInitializable", true),
        caseFor((ILifetime*)nullptr, "ILifetime", true),
        caseFor((ILifetimeBase*)nullptr, "ILifetimeBase", true),
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        heard.clear();
        c.add();
        // A new object for each case, "d1" to "d7", because the engine's steps announce an
        // initialisation once; older ones stay alive and silent. The fourth case thus expects
        // "IMark initialized d4".
        std::string name = "d" + std::to_string(++n);
        spawn<RegDerived>(name);
        world.step();
        EXPECT_EQ(heard, c.hears ? Heard{std::string(c.type) + " initialized " + name} : Heard{});
        // Without this, an ear that hears would go on hearing in the later cases and add entries
        // to them.
        c.remove();
    }
}

TEST_F(LifetimeRegistry, ConstructionAndDisposalReachTheirOwnCallbacks) {
    Ear<RegOther> ear{"other"};
    Lifetime::AddConstructedCallback<RegOther>(ear.onConstructed());
    // No callback for initialisation is added, so the frame in between leaves no entry.
    Lifetime::AddDisposedCallback<RegOther>(ear.onDisposed());
    auto o = spawn<RegOther>("o");
    world.step();
    SceneObject::destroy(o->object());
    world.step();
    EXPECT_EQ(heard, (Heard{"other constructed o", "other disposed o"}));
}

TEST_F(LifetimeRegistry, RemovingACallbackThatWasNeverAddedChangesNothing) {
    Ear<RegOther> added{"added"}, never{"never"};
    Lifetime::AddInitializedCallback<RegOther>(added.onInitialized());
    Lifetime::RemoveInitializedCallback<RegOther>(never.onInitialized());
    Lifetime::RemoveConstructedCallback<RegOther>(added.onInitialized());  // another moment's list
    Lifetime::RemoveCallbacks<RegOther>({}, never.onDisposed());
    spawn<RegOther>("o");
    world.step();
    EXPECT_EQ(heard, (Heard{"added initialized o"}));
}

// ---- the caches ----

TEST_F(LifetimeRegistry, CachedObjectsComeOwnTypeFirstThenBreadthFirstOncePerPath) {
    auto b1 = spawn<RegBase>("b1");
    spawn<RegBase>("b2");
    spawn<RegDerived>("d");
    spawn<RegOther>("o");
    EXPECT_EQ(Lifetime::GetCached<RegBase>(), nullptr) << "constructed is not yet live";
    world.step();

    EXPECT_EQ(Lifetime::GetCached<RegBase>(), b1.get()) << "the one initialised first";
    // b1 and b2 are RegBase's own entries in order of initialisation; d follows from the type
    // below.
    EXPECT_EQ(names(Lifetime::GetCachedList<RegBase>()), (Heard{"b1", "b2", "d"}));
    EXPECT_EQ(names(Lifetime::GetCachedList<RegDerived>()), Heard{"d"});
    // IMark is above RegBase and RegDerived, and RegDerived is also below RegBase: two paths to d.
    EXPECT_EQ(names(Lifetime::GetCachedList<IMark>()), (Heard{"b1", "b2", "d", "d"}));
    EXPECT_EQ(nameOf(*Lifetime::GetCached<IMark>()), "b1");
    // A base class's queries do find derived objects, though its callbacks do not hear them.
    auto below = names(Lifetime::GetCachedList<LifetimeBehaviour>());
    // The four are b1, b2, d and o: from LifetimeBehaviour one path leads to d, where IMark gave
    // two.
    EXPECT_EQ(std::count(below.begin(), below.end(), "d"), 1);
    EXPECT_EQ(below.size(), 4u);
    EXPECT_NE(Lifetime::GetCached<LifetimeBehaviour>(), nullptr);

    std::vector<RegBase*> appended{nullptr};
    // The list held one null, and b1, b2 and d are added: 1 + 3 = 4.
    Lifetime::GetCachedList<RegBase>(appended);
    EXPECT_EQ(appended.size(), 4u) << "appends to what the list held";

    SceneObject::destroy(b1->object());
    world.step();
    EXPECT_EQ(nameOf(*Lifetime::GetCached<RegBase>()), "b2");
}

// These types have a node and merely no objects; a type without a node throws instead.
TEST_F(LifetimeRegistry, NoLiveObjectMeansNoneAndAnEmptyList) {
    EXPECT_EQ(Lifetime::GetCached<RegOther>(), nullptr);
    EXPECT_TRUE(Lifetime::GetCachedList<RegOther>().empty());
    EXPECT_EQ(Lifetime::GetCached<IMark>(), nullptr);
    EXPECT_TRUE(Lifetime::GetCachedList<IMark>().empty());
}

TEST_F(LifetimeRegistry, AddCallbacksTellsALateSubscriberOfLiveObjectsOnlyWhenAsked) {
    // Both rounds use one world and registry, so each removes its callbacks and destroys its
    // objects before the next begins. The registry would otherwise still hold the address of an
    // ear that has gone out of scope.
    for (bool useCached : {true, false}) {
        SCOPED_TRACE(useCached ? "useCached" : "not useCached");
        heard.clear();
        auto b1 = spawn<RegBase>("b1");
        auto d = spawn<RegDerived>("d");
        world.step();
        Ear<RegBase> ear{"late"};
        // With useCached d is reported too, though a RegBase callback does not hear a RegDerived
        // at the moment it is initialised: the replay follows the cache, live announcements follow
        // the exact class.
        Lifetime::AddCallbacks<RegBase>(ear.onInitialized(), ear.onDisposed(), useCached);
        EXPECT_EQ(heard, useCached ? (Heard{"late initialized b1", "late initialized d"}) : Heard{})
            << "in GetCachedList order, below-classes included";
        heard.clear();
        auto b2 = spawn<RegBase>("b2");
        world.step();
        SceneObject::destroy(b1->object());
        world.step();
        EXPECT_EQ(heard, (Heard{"late initialized b2", "late disposed b1"}));
        Lifetime::RemoveCallbacks<RegBase>(ear.onInitialized(), ear.onDisposed());
        SceneObject::destroy(d->object());
        SceneObject::destroy(b2->object());
        world.step();
    }
}

TEST_F(LifetimeRegistry, ReportedInitialisedTwiceIsCachedTwiceAndEachDisposalTakesOne) {
    auto p = std::make_shared<Plain>("p");
    p->FireInitializedEvent();
    p->FireInitializedEvent();
    EXPECT_EQ(names(Lifetime::GetCachedList<Plain>()), (Heard{"p", "p"}));
    p->FireDisposedEvent();
    EXPECT_EQ(names(Lifetime::GetCachedList<Plain>()), Heard{"p"});
    // Two disposals for one remaining entry: the first empties the list, the second finds nothing
    // to take and passes without an error.
    p->FireDisposedEvent();
    p->FireDisposedEvent();
    EXPECT_TRUE(Lifetime::GetCachedList<Plain>().empty());
}

// ---- the singleton ----

TEST_F(LifetimeRegistry, SecondRegistryInASceneDestroysItsOwnObjectAndTheLiveOneKeepsItsState) {
    Ear<RegBase> ear{"kept"};
    // The first call to the registry creates it, so the find below has something to return.
    Lifetime::AddInitializedCallback<RegBase>(ear.onInitialized());
    auto live = Scene::find("Lifetime");
    ASSERT_TRUE(live);
    SceneManager::loadNow("fw-second-registry", [] {
        SceneObject::create("OtherRegistry")->addComponent<Lifetime>();
        SceneObject::create("b")->addComponent<RegBase>();
    });
    // After this frame the surplus registry's whole object is gone and b is initialised. b
    // reported to the live registry, which still has the callback added before the load.
    world.step();
    EXPECT_FALSE(Scene::find("OtherRegistry"));
    EXPECT_EQ(Scene::find("Lifetime"), live) << "survived the load";
    EXPECT_EQ(heard, (Heard{"kept initialized b"}));
    EXPECT_EQ(names(Lifetime::GetCachedList<RegBase>()), Heard{"b"});
}

TEST_F(LifetimeRegistry, RegistryFoundBeforeItsClaimStillSurvivesSceneLoads) {
    // b is announced while the scene's registry has not yet made itself the one in use. It is
    // found all the same, so no "Lifetime" object is made beside it.
    SceneManager::loadNow("fw-scene-registry", [] {
        SceneObject::create("b")->addComponent<RegBase>();  // its construction finds the registry below
        SceneObject::create("SceneRegistry")->addComponent<Lifetime>();
    });
    EXPECT_FALSE(Scene::find("Lifetime")) << "the scene's registry was used";
    Ear<RegOther> ear{"kept"};
    Lifetime::AddInitializedCallback<RegOther>(ear.onInitialized());
    // If the scene's registry had not been made to persist, this load would take it away with its
    // scene, and the callback with it.
    SceneManager::loadNow("fw-next", [] { SceneObject::create("o")->addComponent<RegOther>(); });
    world.step();
    EXPECT_TRUE(Scene::find("SceneRegistry"));
    EXPECT_EQ(heard, (Heard{"kept initialized o"}));
}

TEST_F(LifetimeRegistry, DestroyedRegistryIsReplacedByAFreshOneWithNoCallbacksOrCaches) {
    Ear<RegBase> ear{"old"};
    Lifetime::AddInitializedCallback<RegBase>(ear.onInitialized());
    spawn<RegBase>("b1");
    world.step();
    SceneObject::destroy(Scene::find("Lifetime"));
    world.step();
    // Must be checked before the query on the next line, which creates a new registry.
    EXPECT_FALSE(Scene::find("Lifetime"));
    EXPECT_TRUE(Lifetime::GetCachedList<RegBase>().empty());
    EXPECT_TRUE(Scene::find("Lifetime"));
    spawn<RegBase>("b2");
    world.step();
    EXPECT_EQ(heard, (Heard{"old initialized b1"}));
    // b1 was never destroyed, but the fresh registry knows neither it nor the old ear.
    EXPECT_EQ(names(Lifetime::GetCachedList<RegBase>()), Heard{"b2"});
}

// ---- failures ----

TEST_F(LifetimeRegistry, TypesWithoutANodeFailWithAMissingKeyErrorNamingThem) {
    Ear<RegOther> ear{"e"};
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"Packages::TimeManagement::TimeManager", [] { Lifetime::GetCached<Packages::TimeManagement::TimeManager>(); }},
        {"Packages::TimeManagement::TimeManager",
         [] { Lifetime::GetCachedList<Packages::TimeManagement::TimeManager>(); }},
        {"RegistryTest::Unlisted", [] { Lifetime::AddInitializedCallback<Unlisted>({}); }},
        {"RegistryTest::Unlisted", [] { Lifetime::RemoveDisposedCallback<Unlisted>({}); }},
        {"RegistryTest::Unlisted", [] { Lifetime::AddCallbacks<Unlisted>({}, {}, true); }},
    };
    for (auto& [type, call] : calls) {
        SCOPED_TRACE(type);
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find(type), std::string::npos) << e.what();
        }
    }
    // A notification for an object whose class has no node: the engine logs it where it happened.
    spawn<Unlisted>("stranger");
    // No frame is needed, because construction is announced within spawn. The exception does not
    // come out of spawn; it is found in the log.
    EXPECT_TRUE(world.logged("Lifetime::OnConstructed: RegistryTest::Unlisted has no type node"));
    EXPECT_TRUE(world.logged("in onCreate of RegistryTest::Unlisted on 'stranger'"));
}

TEST_F(LifetimeRegistry, CallbackExceptionComesOutWrappedAfterTheCacheChangeAndStopsTheRest) {
    Ear<Plain> first{"first"};
    first.throws = true;
    Ear<ILifetimeInitializable> second{"second"};
    Lifetime::AddInitializedCallback<Plain>(first.onInitialized());
    // Callbacks on the object's exact class run before those on its interfaces, so the first ear
    // throws before this one is reached.
    Lifetime::AddInitializedCallback<ILifetimeInitializable>(second.onInitialized());
    auto p = std::make_shared<Plain>("p");
    try {
        // Called straight from the test, with no engine hook in between, so the exception arrives
        // here instead of in the log.
        p->FireInitializedEvent();
        ADD_FAILURE() << "no error";
    } catch (const CallbackError& e) {
        EXPECT_NE(std::string(e.what()).find("first failed"), std::string::npos) << e.what();
        EXPECT_THROW(std::rethrow_if_nested(e), std::runtime_error) << "the original is nested";
    }
    EXPECT_EQ(heard, Heard{"first initialized p"});
    // The entry stays: the list was changed before the callbacks ran, and the throw does not roll
    // it back.
    EXPECT_EQ(names(Lifetime::GetCachedList<Plain>()), Heard{"p"});
}

TEST_F(LifetimeRegistry, ObjectNotOfTheCallbacksTypeFailsTheCheckedCall) {
    Ear<IMislabelled> ear{"mislabelled"};
    Lifetime::AddInitializedCallback<IMislabelled>(ear.onInitialized());
    spawn<Mislabelled>("liar");
    // The registration leads the registry to this callback; the check on the real class then
    // refuses the call, so the ear hears nothing. The frame is needed because initialisation is
    // announced there.
    world.step();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(world.logged("std::invalid_argument in onStart of RegistryTest::Mislabelled on 'liar'"));
    EXPECT_TRUE(world.logged("cannot be called with RegistryTest::Mislabelled"));
}

TEST_F(LifetimeRegistry, ObjectTheRegistryCannotHoldIsRefusedAndNothingChanges) {
    Ear<Plain> ear{"e"};
    Lifetime::AddInitializedCallback<Plain>(ear.onInitialized());
    Plain onStack("stack");
    // The refusal comes before any change: unlike a throwing callback, which leaves the object
    // cached, it leaves the list empty and calls no ear.
    EXPECT_THROW(onStack.FireInitializedEvent(), std::invalid_argument);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(Lifetime::GetCachedList<Plain>().empty());
}

}  // namespace
}  // namespace RegistryTest
