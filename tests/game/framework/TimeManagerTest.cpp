// The time manager through real frames: calling order, changes made during a pass, failures,
// time values, callbacks and the singleton across scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "game/framework/TimeManager.h"
#include "game/framework/UpdatableExtensions.h"
#include "support/World.h"

using namespace skipper;
using namespace Packages::TimeManagement;
using skipper::test::World;

namespace {

// The one log that probes, behaviours and callbacks all append to, so comparing it checks the
// order across different objects and passes, not just how often each was called.
std::vector<std::string> trace;
using Calls = std::vector<std::string>;

// Records its calls ("a", "a.fixed", "a.late"); files itself under a chosen hash code.
struct Probe : IUpdatable, IFixedUpdatable, ILateUpdatable {
    Probe(std::string n, int32_t k) : name(std::move(n)), key(k) {}
    std::string name;
    // Returned as the hash code, so a test decides which probes share a bucket of the manager: a@1
    // and c@1 do, b@2 does not.
    int32_t key;
    std::function<void()> during;  // runs once, inside the next call
    bool throwNext = false;
    // -1 stands for "not called yet". The deltas these tests expect are 0 or more, so a -1 that is
    // still there after a frame shows that the pass did not run.
    float seenDelta = -1;

    int32_t GetHashCode() const override { return key; }
    void OnUpdate() override { called(""); }
    void OnFixedUpdate() override { called(".fixed"); }
    void OnLateUpdate() override { called(".late"); }
    // The call is logged and the delta read before the hook and the throw, so a probe that throws
    // still appears in the trace of its failing pass.
    void called(const char* pass) {
        trace.push_back(name + pass);
        seenDelta = TimeManager::DeltaTime();
        // The hook is moved out before it runs, so it acts in one call only and the next frame
        // shows the settled state.
        if (auto f = std::exchange(during, nullptr)) f();
        // The flag is cleared before the throw. If a probe stays away in later frames, that is
        // because the manager dropped it, not because it failed again.
        if (std::exchange(throwNext, false)) throw std::runtime_error(name + " failed");
    }
};

class TimeManagerTest : public ::testing::Test {
protected:
    // The trace is global to the test binary and outlives a fixture, so entries left by one test
    // would otherwise show up in the next.
    void SetUp() override { trace.clear(); }

    // The key counts only when a name is first used. In "+a@1 -a +a" the later ops carry no key,
    // yet they get the same probe with hash code 1. Probes are held by shared_ptr because the
    // manager refuses objects that nobody shares, as the null and unholdable test below shows.
    Probe& probe(const std::string& name, int32_t key = 0) {
        auto& p = probes[name];
        if (!p) p = std::make_shared<Probe>(name, key);
        return *p;
    }
    // "+a@1" registers a (made with hash code 1) for the per-frame pass, "-a" unregisters it.
    void apply(const std::string& ops) {
        std::istringstream in(ops);
        for (std::string op; in >> op;) {
            size_t at = op.find('@');
            // For "+a@1" the '@' is at index 2, so one character from index 1 gives "a". Without
            // '@' the rest of the op is the name.
            std::string name = op.substr(1, at == std::string::npos ? std::string::npos : at - 1);
            Probe& p = probe(name, at == std::string::npos ? 0 : std::stoi(op.substr(at + 1)));
            if (op[0] == '+')
                TimeManager::AddUpdatable(&p);
            else
                TimeManager::RemoveUpdatable(&p);
        }
    }
    // Clears the trace first, so the result holds only the calls of this one frame. Tests that
    // need the fixed pass give 0.02, at which one physics step runs per frame while the engine's
    // scale is 1.
    Calls frame(float dt = 0.01f) {
        trace.clear();
        world.step(1, dt);
        return trace;
    }
    // Both the level and the whole text must match, so an ordinary error line that merely contains
    // the message does not count.
    bool loggedException(const std::string& line) const {
        for (auto& l : world.log())
            if (l.level == LogLevel::Exception && l.text == line) return true;
        return false;
    }

    // Declared before the probes and therefore destroyed after them: the map lets go of its probes
    // while the world still exists.
    World world;
    std::map<std::string, std::shared_ptr<Probe>> probes;
};

// ---- order of calls ----

struct OrderCase {
    const char* name;
    const char* ops;
    Calls calls;
};

class CallingOrder : public TimeManagerTest, public ::testing::WithParamInterface<OrderCase> {};

// The same frame is expected twice, which shows that a pass leaves the registrations and their
// order as they were.
TEST_P(CallingOrder, FollowsKeysInOrderOfFirstRegistration) {
    apply(GetParam().ops);
    EXPECT_EQ(frame(), GetParam().calls);
    EXPECT_EQ(frame(), GetParam().calls);
}

// Keys are walked in the order they were first seen, and objects within a key in the order they
// were added. "+a@1 +b@2 +c@1" gives a, c, b, because c joins the bucket of key 1, which comes
// before key 2. In "+a@1 +b@2 +c@3 -a +a" key 1 keeps its place although its bucket was empty for
// a moment, so a is first again. In "+a@1 +b@1 -a +a" the bucket itself has b left in it, so a
// goes behind b.
INSTANTIATE_TEST_SUITE_P(
    TimeManager, CallingOrder,
    ::testing::Values(OrderCase{"RegisteredTwiceCalledOnce", "+a@1 +a@1", {"a"}},
                      OrderCase{"OneRemovalUndoesADoubleRegistration", "+a@1 +a@1 -a", {}},
                      OrderCase{
                          "SharedKeyCalledInRegistrationOrderAtTheFirstOnesPlace", "+a@1 +b@2 +c@1", {"a", "c", "b"}},
                      OrderCase{"ReRegisteredReturnsToItsOldPlace", "+a@1 +b@2 +c@3 -a +a", {"a", "b", "c"}},
                      OrderCase{"ReRegisteredIntoASharedBucketGoesToItsEnd", "+a@1 +b@1 -a +a", {"b", "a"}},
                      OrderCase{"RemovingTheNeverRegisteredChangesNothing", "+a@1 -z@1 -y@2", {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- registrations and removals made during a pass ----

struct DuringCase {
    const char* name;
    const char* setup;
    const char* actor;
    const char* action;  // applied once, inside the actor's call
    Calls thisPass, nextPass;
};

class ChangedDuringAPass : public TimeManagerTest, public ::testing::WithParamInterface<DuringCase> {};

TEST_P(ChangedDuringAPass, TakesEffectWhereTheWalkStands) {
    const DuringCase& c = GetParam();
    apply(c.setup);
    // The change is made from inside the actor's own call, while the manager is in the middle of
    // its walk. Capturing c by reference is fine because the parameter outlives the test body.
    probe(c.actor).during = [this, &c] { apply(c.action); };
    EXPECT_EQ(frame(), c.thisPass);
    EXPECT_EQ(frame(), c.nextPass);
}

// The results are those of a walk by position. With a, b, c in one bucket, a removing itself at
// position 0 moves b to 0 and c to 1; the walk goes on at 1, so b misses this pass and is back in
// the next. When b at position 1 removes a, c slides to 1 and the walk is already at 2. Alone in
// its bucket, an object has no neighbour that could slide, so nobody is skipped.
INSTANTIATE_TEST_SUITE_P(
    TimeManager, ChangedDuringAPass,
    ::testing::Values(
        DuringCase{"NewKeyIsCalledAfterAllEarlierKeys", "+a@1 +b@2", "a", "+n@3", {"a", "b", "n"}, {"a", "b", "n"}},
        DuringCase{
            "IntoTheBucketBeingWalkedIsCalledAtOnce", "+a@1 +b@2", "a", "+n@1", {"a", "n", "b"}, {"a", "n", "b"}},
        DuringCase{"IntoALaterBucketIsCalledInTheSamePass", "+a@1 +b@2", "a", "+n@2", {"a", "b", "n"}, {"a", "b", "n"}},
        DuringCase{"IntoAnEarlierBucketWaitsForTheNextPass", "+a@1 +b@2", "b", "+n@1", {"a", "b"}, {"a", "n", "b"}},
        DuringCase{
            "RemovingItselfAloneInItsBucketSkipsNobody", "+a@1 +b@2 +c@3", "b", "-b", {"a", "b", "c"}, {"a", "c"}},
        DuringCase{
            "RemovingItselfFromASharedBucketSkipsTheNextOnce", "+a@1 +b@1 +c@1", "a", "-a", {"a", "c"}, {"b", "c"}},
        DuringCase{
            "RemovingAnEarlierEntryOfTheBucketSkipsTheNextOnce", "+a@1 +b@1 +c@1", "b", "-a", {"a", "b"}, {"b", "c"}},
        DuringCase{"RemovingALaterObjectStopsItAtOnce", "+a@1 +b@2", "a", "-b", {"a"}, {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- failures ----

struct PassCase {
    const char* name;
    // A plain function pointer, which the lambdas in the table can turn into because they capture
    // nothing.
    void (*add)(Probe*);
    // What Probe::called appends to the name in this pass, so one expectation serves all three
    // passes.
    const char* suffix;
};

class FailingPass : public TimeManagerTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(FailingPass, LogsTheExceptionDropsTheThrowerAndSkipsTheRestUntilTheNextPass) {
    const PassCase& c = GetParam();
    // Five different keys put each probe in a bucket of its own, so the call order is p1 to p5 and
    // the failure falls in the middle.
    for (int i = 1; i <= 5; ++i) c.add(&probe("p" + std::to_string(i), i));
    probe("p3").throwNext = true;
    auto names = [&](std::vector<int> ids) {
        Calls out;
        for (int i : ids) out.push_back("p" + std::to_string(i) + c.suffix);
        return out;
    };
    // p3 is in the trace because it logs itself before it throws. p4 and p5 come later in the walk
    // and miss this pass.
    EXPECT_EQ(frame(0.02f), names({1, 2, 3}));
    // The logged text is the exception's type, a colon and its message.
    EXPECT_TRUE(loggedException("std::runtime_error: p3 failed"));
    // p3 would not throw a second time, so its absence shows that it was unregistered. p4 and p5
    // are called again without being registered anew.
    EXPECT_EQ(frame(0.02f), names({1, 2, 4, 5}));
}

INSTANTIATE_TEST_SUITE_P(
    TimeManager, FailingPass,
    ::testing::Values(PassCase{"PerFrame", [](Probe* p) { TimeManager::AddUpdatable(p); }, ""},
                      PassCase{"PhysicsStep", [](Probe* p) { TimeManager::AddFixedUpdatable(p); }, ".fixed"},
                      PassCase{"Late", [](Probe* p) { TimeManager::AddLateUpdatable(p); }, ".late"}),
    [](const auto& info) { return std::string(info.param.name); });

// When a leaves the bucket, b slides into its place, and then a throws. Dropping whatever stands
// at the current position would remove b, so the second frame has to show b still called.
TEST_F(TimeManagerTest, ThrowerThatLeftBeforeThrowingTakesNobodyWithIt) {
    apply("+a@1 +b@1 +c@2");
    probe("a").during = [this] { apply("-a"); };
    probe("a").throwNext = true;
    EXPECT_EQ(frame(), (Calls{"a"}));
    EXPECT_EQ(frame(), (Calls{"b", "c"}));
}

// A behaviour that registers itself and forgets to unregister.
struct Forgetful : Behaviour, IUpdatable {
    // There is no matching removal on disable or destroy, so the manager keeps the entry after the
    // scene object is gone.
    void onEnable() override { TimeManager::AddUpdatable(this); }
    void OnUpdate() override { trace.push_back("forgetful"); }
};

TEST_F(TimeManagerTest, DestroyedEngineObjectIsNotCalledButFailsAndIsDropped) {
    apply("+a@1");
    auto holder = SceneObject::create("holder");
    holder->addComponent<Forgetful>();
    // Registered after the behaviour, so c stands behind it in the walk and shows whether the pass
    // went on past the failure.
    apply("+c@3");
    EXPECT_EQ(frame(), (Calls{"a", "forgetful", "c"}));
    SceneObject::destroy(holder);
    EXPECT_EQ(frame(), (Calls{"a", "forgetful", "c"})) << "still there until the end of the frame";
    // The manager fails on the dead entry instead of calling it, and that ends the pass as an
    // exception would: c is skipped once. The entry is dropped, so c is back in the following
    // frame.
    EXPECT_EQ(frame(), (Calls{"a"}));
    EXPECT_TRUE(world.logged("was destroyed without unregistering"));
    EXPECT_EQ(frame(), (Calls{"a", "c"}));
}

TEST_F(TimeManagerTest, NullOrUnholdableObjectsFailBeforeAnythingChanges) {
    // Lives on the stack with no shared_ptr owning it, so the manager cannot take a share in its
    // lifetime.
    Probe onStack("stack", 1);
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"AddUpdatable(null)", [] { TimeManager::AddUpdatable(nullptr); }},
        {"RemoveUpdatable(null)", [] { TimeManager::RemoveUpdatable(nullptr); }},
        {"AddFixedUpdatable(null)", [] { TimeManager::AddFixedUpdatable(nullptr); }},
        {"RemoveFixedUpdatable(null)", [] { TimeManager::RemoveFixedUpdatable(nullptr); }},
        {"AddLateUpdatable(null)", [] { TimeManager::AddLateUpdatable(nullptr); }},
        {"RemoveLateUpdatable(null)", [] { TimeManager::RemoveLateUpdatable(nullptr); }},
        {"AddUpdatable(not shared)", [&] { TimeManager::AddUpdatable(&onStack); }},
        {"AddLateUpdatable(not shared)", [&] { TimeManager::AddLateUpdatable(&onStack); }},
    };
    for (auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // A plain try block rather than EXPECT_THROW, because the message is checked too: it has
        // to name the TimeManager call that refused the argument.
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("TimeManager::"), std::string::npos) << e.what();
        }
        // The manager is created on first use, so its absence after each call shows that the
        // argument is checked before the instance is fetched.
        EXPECT_FALSE(Scene::find("TimeManager")) << "no manager was created";
    }
}

// ---- time values ----

TEST_F(TimeManagerTest, DeltaTimeIsTheDeltaOfThePassTimesTheManagersScale) {
    Probe& p = probe("p", 1);
    TimeManager::AddUpdatable(&p);
    auto fixed = std::make_shared<Probe>("f", 2);
    TimeManager::AddFixedUpdatable(fixed.get());
    struct Case {
        float engineScale;
        float managerScale;  // < 0: never set
        int frames;
        float perFrame, perStep;  // per step < 0: no physics step ran
    };
    // The cases run in order on one manager, so the one that expects the starting scale of 0 must
    // stay first. In the second, each frame sees 0.02 * 0.5 * 2 = 0.02, while the physics step
    // sees its own 0.02 times 2 = 0.04; two frames are needed because at half speed each adds only
    // 0.01 towards a step.
    const Case cases[] = {
        {1.0f, -1, 1, 0.0f, 0.0f},      // the manager's scale starts at 0
        {0.5f, 2.0f, 2, 0.02f, 0.04f},  // engine 0.5 times manager 2: the unscaled delta
        {1.0f, 3.0f, 1, 0.06f, 0.06f},
        {0.0f, 5.0f, 1, 0.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "engine " << c.engineScale << ", manager " << c.managerScale);
        Time::setTimeScale(c.engineScale);
        if (c.managerScale >= 0) TimeManager::SetTimeScale(c.managerScale);
        // Reset so that a case without a physics step, which leaves -1, can be told from one whose
        // step saw a delta of 0.
        fixed->seenDelta = -1;
        world.step(c.frames, 0.02f);
        EXPECT_FLOAT_EQ(p.seenDelta, c.perFrame);
        EXPECT_FLOAT_EQ(fixed->seenDelta, c.perStep);
    }
}

TEST_F(TimeManagerTest, TimeIsTheEnginesScaledTimeTimesTheScaleNotASum) {
    // 8 frames of 0.0625 make exactly 0.5 s of engine time, which the starting scale of 0 turns
    // into 0.
    world.step(8, 0.0625f);
    EXPECT_EQ(TimeManager::Time(), 0.0f);
    TimeManager::SetTimeScale(2);
    // The scale applies to the whole time so far: 0.5 * 2 = 1, although those frames ran while the
    // scale was still 0.
    EXPECT_FLOAT_EQ(TimeManager::Time(), 1.0f);
    Time::setTimeScale(0.5f);
    world.step(8, 0.0625f);  // engine time 0.5 + 0.25
    TimeManager::SetTimeScale(4);
    // 0.75 * 4 = 3. Adding up each frame at the scale it ran under would give 0 + 0.25 * 2 = 0.5
    // instead.
    EXPECT_FLOAT_EQ(TimeManager::Time(), 3.0f);
    EXPECT_FLOAT_EQ(TimeManager::TimeScale(), 4.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "the engine's scale is left alone";
}

// ---- callbacks ----

struct Counter {
    std::string name;
    void tick() { trace.push_back(name); }
    void boom() { throw std::runtime_error(name + " callback failed"); }
};
void freeTick() { trace.push_back("free"); }

class UpdateCallbacks : public TimeManagerTest {
protected:
    // Subscriptions point at the counters of this fixture, so they have to go before it does. One
    // removal takes one subscription, hence the loop; four rounds cover the most any test here
    // adds, and surplus removals change nothing. The table test also calls this between its cases.
    void TearDown() override {
        for (auto* d : {&a, &b, &f})
            for (int i = 0; i < 4; ++i) TimeManager::RemoveUpdateCallback(*d);
        TimeManager::LateUpdateCallback.Unsubscribe(lateA);
    }
    Counter ca{"a"}, cb{"b"};
    TimeManager::Callback a{&ca, &Counter::tick}, b{&cb, &Counter::tick}, f{&freeTick};
    // Equal to a, with the same target and method, but meant for the late list, so both leave "a"
    // in the trace.
    TimeManager::Callback lateA{&ca, &Counter::tick};
};

TEST_F(UpdateCallbacks, DoublingOnlyWhenAllowedAndEqualityBySameTargetAndMethod) {
    using Step = std::function<void()>;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Calls perFrame;
    };
    // Gives back a step to run later, so the whole table can be built before anything is
    // subscribed.
    auto add = [](TimeManager::Callback& c, bool doubling) {
        return [&c, doubling] { TimeManager::AddUpdateCallback(c, doubling); };
    };
    auto remove = [](TimeManager::Callback& c) { return [&c] { TimeManager::RemoveUpdateCallback(c); }; };
    // Without doubling, an add is ignored if an equal callback is already there, and existing
    // doubles stay. In the removal case a, b, a becomes a, b: the last matching subscription goes,
    // since taking the first would leave b, a.
    const Case cases[] = {
        {"twice without doubling: once", {add(a, false), add(a, false)}, {"a"}},
        {"twice with doubling: twice", {add(a, true), add(a, true)}, {"a", "a"}},
        {"doubled, then once more without: still two", {add(a, true), add(a, true), add(a, false)}, {"a", "a"}},
        {"same method, other target: both", {add(a, false), add(b, false)}, {"a", "b"}},
        {"free function twice without doubling: once", {add(f, false), add(f, false), add(a, false)}, {"free", "a"}},
        {"one removal takes one subscription", {add(a, true), add(b, true), add(a, true), remove(a)}, {"a", "b"}},
        {"removing what was never added changes nothing", {add(a, false), remove(b), remove(f)}, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& s : c.steps) s();
        EXPECT_EQ(frame(), c.perFrame);
        TearDown();
    }
}

TEST_F(UpdateCallbacks, RunAfterTheirPassesEvenWhenAPassFailed) {
    apply("+p@1");
    TimeManager::AddLateUpdatable(&probe("p"));
    TimeManager::AddUpdateCallback(a, false);
    TimeManager::LateUpdateCallback.Subscribe(lateA);
    EXPECT_EQ(frame(), (Calls{"p", "a", "p.late", "a"}));
    // The flag is used up by the per-frame call, so the late call of the same frame does not
    // throw. The callback after each pass runs all the same.
    probe("p").throwNext = true;
    EXPECT_EQ(frame(), (Calls{"p", "a", "p.late", "a"}));
    EXPECT_EQ(frame(), (Calls{"a", "p.late", "a"})) << "p was dropped from the per-frame pass only";
}

TEST_F(UpdateCallbacks, FailingCallbackStopsTheRestAndGoesToTheEngine) {
    Counter bad{"bad"};
    TimeManager::Callback boom{&bad, &Counter::boom};
    TimeManager::AddUpdateCallback(boom, false);
    TimeManager::AddUpdateCallback(a, false);
    // boom throws without writing to the trace, and a, subscribed behind it, is not reached, so
    // the frame leaves nothing.
    EXPECT_EQ(frame(), Calls{});
    EXPECT_TRUE(world.logged("bad callback failed"));
    EXPECT_TRUE(world.logged("in onFrame of Packages::TimeManagement::TimeManager"));
    // TearDown knows only a, b and f. This one must be taken out here, before the local counter it
    // points to goes out of scope.
    TimeManager::RemoveUpdateCallback(boom);
    EXPECT_EQ(frame(), (Calls{"a"}));
}

TEST_F(UpdateCallbacks, LateCallbackCreatesNoManagerAndWaitsForOne) {
    // Subscribes straight to the static member, which needs no instance; the callback first runs
    // once something else has created the manager.
    TimeManager::LateUpdateCallback.Subscribe(lateA);
    EXPECT_EQ(frame(), Calls{});
    EXPECT_FALSE(Scene::find("TimeManager"));
    apply("+p@1");
    EXPECT_EQ(frame(), (Calls{"p", "a"}));
}

// ---- the singleton ----

TEST_F(TimeManagerTest, CreatesItselfOnFirstUseAndKeepsRegistrationsAcrossSceneLoads) {
    EXPECT_FALSE(Scene::find("TimeManager"));
    apply("+a@1");
    auto manager = TimeManager::Instance();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->name(), "TimeManager");
    // Loading an empty scene must neither destroy the manager nor lose its entries: a is still
    // called and the instance is the same one.
    SceneManager::loadNow("fw-empty", [] {});
    EXPECT_EQ(frame(), (Calls{"a"}));
    EXPECT_EQ(TimeManager::Instance(), manager);
}

TEST_F(TimeManagerTest, SecondManagerInASceneDestroysItsOwnObject) {
    apply("+a@1");
    TimeManager::SetTimeScale(3);
    auto live = TimeManager::Instance();
    // The second manager sits on an object with a child, so the checks below show that its whole
    // object goes, not just the component.
    SceneManager::loadNow("fw-second", [] {
        auto o = SceneObject::create("SceneClock");
        o->addComponent<TimeManager>();
        SceneObject::create("child", o);
    });
    // One call of a, not two: the second manager has not taken over or doubled the registrations,
    // and the scale of 3 set earlier is kept as well.
    EXPECT_EQ(frame(), (Calls{"a"}));
    EXPECT_FALSE(Scene::find("SceneClock"));
    EXPECT_FALSE(Scene::find("child"));
    EXPECT_EQ(TimeManager::Instance(), live);
    EXPECT_EQ(TimeManager::TimeScale(), 3.0f);
}

TEST_F(TimeManagerTest, ManagerFoundBeforeItsClaimStaysBoundToItsScene) {
    SceneManager::loadNow("fw-own-clock", [this] {
        SceneObject::create("SceneClock")->addComponent<TimeManager>();
        apply("+a@1");  // the lookup finds the scene's manager before its creation hook ran
    });
    EXPECT_EQ(TimeManager::Instance()->name(), "SceneClock");
    EXPECT_EQ(frame(), (Calls{"a"}));
    // A manager first found by lookup is not kept across loads, so this one disappears with its
    // scene. The next Instance() then makes a new one under the default name.
    SceneManager::loadNow("fw-empty", [] {});
    EXPECT_EQ(frame(), Calls{}) << "went with its scene, and its registrations with it";
    EXPECT_EQ(TimeManager::Instance()->name(), "TimeManager");
}

TEST_F(TimeManagerTest, ManagerCreatedWhileASceneIsBuiltStillClaimsAndSurvives) {
    // The registration happens inside the scene's build function, so the manager is created while
    // the load is still going on. It must nevertheless outlive the next load, and without an error
    // in the log.
    SceneManager::loadNow("fw-build", [this] { apply("+a@1"); });
    EXPECT_EQ(frame(), (Calls{"a"}));
    SceneManager::loadNow("fw-empty", [] {});
    EXPECT_EQ(frame(), (Calls{"a"}));
    EXPECT_EQ(world.countLevel(LogLevel::Error), 0);
}

TEST_F(TimeManagerTest, DestroyedManagerIsReplacedByAnEmptyOneOnTheNextCall) {
    apply("+a@1");
    auto first = TimeManager::Instance();
    SceneObject::destroy(first->object());
    // Destruction takes effect at the end of a frame, so one has to run before the handle tests
    // false.
    frame();
    EXPECT_FALSE(first);
    EXPECT_FALSE(Scene::find("TimeManager")) << "nothing recreates it by itself";
    apply("-a");  // unregistering gets the instance too
    auto second = TimeManager::Instance();
    EXPECT_TRUE(second);
    apply("+b@2");
    EXPECT_EQ(frame(), (Calls{"b"}));
}

// ---- physics ----

TEST_F(TimeManagerTest, UpdatePhysicsStepsOnceBeforeTheFirstFrameAndAtEveryLatePass) {
    // Turns automatic stepping off so that only the manager's own steps are counted, and turns it
    // on again however the test is left.
    struct ManualPhysics {
        ManualPhysics() { Physics::setAutoSimulation(false); }
        ~ManualPhysics() { Physics::setAutoSimulation(true); }
    } manual;
    TimeManager::Instance()->updatePhysics = true;
    TimeManager::SetTimeScale(1);
    Time::setTimeScale(0.5f);
    Probe& late = probe("late", 1);
    TimeManager::AddLateUpdatable(&late);
    uint64_t before = Physics::stepCount();
    world.step(3, 0.04f);
    // One step before the first frame plus one in each of three late passes makes 4.
    EXPECT_EQ(Physics::stepCount() - before, 4u);
    // 0.04 s per frame at engine scale 0.5 and manager scale 1 gives 0.02.
    EXPECT_FLOAT_EQ(late.seenDelta, 0.02f) << "the late pass reads the scaled delta again after stepping";
}

// ---- extensions ----

TEST_F(TimeManagerTest, ExtensionsSwitchAnObjectsOwnPasses) {
    struct Case {
        const char* name;
        void (*enable)(Probe*);
        void (*disable)(Probe*);
        const char* call;
    };
    const Case cases[] = {
        {"updates", [](Probe* p) { UpdatableExtensions::EnableUpdates(p); },
         [](Probe* p) { UpdatableExtensions::DisableUpdates(p); }, "p"},
        {"fixed updates", [](Probe* p) { UpdatableExtensions::EnableFixedUpdates(p); },
         [](Probe* p) { UpdatableExtensions::DisableFixedUpdates(p); }, "p.fixed"},
        {"late updates", [](Probe* p) { UpdatableExtensions::EnableLateUpdates(p); },
         [](Probe* p) { UpdatableExtensions::DisableLateUpdates(p); }, "p.late"},
    };
    Probe& p = probe("p", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.enable(&p);
        EXPECT_EQ(frame(0.02f), Calls{c.call});
        c.disable(&p);
        EXPECT_EQ(frame(0.02f), Calls{});
    }
    // Calls the object directly with nothing registered. The last frame left the trace empty, so
    // "p" can only come from this call.
    UpdatableExtensions::OnUpdate(p);
    EXPECT_EQ(trace, Calls{"p"});
}

}  // namespace
