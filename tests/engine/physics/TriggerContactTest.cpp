// Trigger and contact callbacks: which pairs report, how often, and to whom.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "support/PhysicsScene.h"
#include "support/World.h"

using namespace skipper;
using skipper::test::Recorder;

namespace {
constexpr float kStep = Time::kFixedStep;

// `movingHasBody`, `kinematic` and the two trigger flags set up a pair. `kinematic` has no effect
// when the ball has no body.
struct PassCase {
    const char* name;
    bool movingHasBody, kinematic, movingIsTrigger, fixedIsTrigger;
    bool reports;
    bool trigger;  // trigger callbacks (else contact)
};

// A ball crosses a 2 m box at 5 m/s, either flying (dynamic) or carried by its transform.
TEST(TriggerContact, PairsReportOnceWhenTheyMeetAndStayEveryStep) {
    // One trigger on either side is enough for a pair to report, even when neither side has a
    // body. With no trigger and no dynamic body, as in the last case, the two pass through each
    // other unheard.
    const PassCase cases[] = {
        {"dynamic ball through a static trigger", true, false, false, true, true, true},
        {"kinematic ball through a static trigger", true, true, false, true, true, true},
        {"trigger on a body across a static solid", true, false, true, false, true, true},
        {"trigger on a kinematic body across a static trigger", true, true, true, true, true, true},
        {"static trigger and a moved collider without a body", false, false, false, true, false, true},
        {"kinematic ball through a static solid", true, true, false, false, false, false},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        auto fixed = test::makeBox("Gate", {0, 0, 0}, {2, 2, 2}, c.fixedIsTrigger);
        auto ball = test::makeBall("Ball", {-3, 0, 0});
        ball->getComponent<SphereCollider>()->isTrigger = c.movingIsTrigger;
        if (c.movingHasBody) {
            auto rb = test::addFloatingBody(ball, c.kinematic);
            if (!c.kinematic) rb->setVelocity({5, 0, 0});
        }
        auto heardByBall = ball->addComponent<Recorder>();
        auto heardByGate = fixed->addComponent<Recorder>();
        // The simulation does not move a ball that is kinematic or has no body, so the loop
        // carries it. Both kinds cover 0.1 m per step, from x = -3 to 3 in 60 steps, and so share
        // the same expectations.
        bool carried = !c.movingHasBody || c.kinematic;
        for (int i = 0; i < 60; ++i) {
            // Moved before the step, so that the step sees the ball at its new place.
            if (carried) ball->transform().translate({5 * kStep, 0, 0});
            world.step(1, kStep);
        }
        if (!c.reports) {
            EXPECT_TRUE(heardByBall->heard.empty());
            EXPECT_TRUE(heardByGate->heard.empty());
            continue;
        }
        for (auto* r : {heardByBall.get(), heardByGate.get()}) {
            ASSERT_EQ(r->count("enter"), 1);
            ASSERT_EQ(r->count("exit"), 1);
            EXPECT_EQ(r->count("contact"), 0);
            // Stay on every step from the entering one up to the one before the exit.
            uint64_t enter = r->firstStep("enter"), exit = r->firstStep("exit");
            EXPECT_GT(exit, enter + 20);  // about 2.5 m of overlap at 0.1 m per step
            // The entering step brings a stay too and the exit step brings none. Entering on step
            // 10 and leaving on step 35 would give 25 stays, on steps 10 to 34.
            EXPECT_EQ(uint64_t(r->count("stay")), exit - enter);
            uint64_t expected = enter;
            for (auto& h : r->heard)
                if (h.hook == "stay") {
                    // Counting up with each stay catches a skipped step or a doubled one, which
                    // the total alone could hide if both happened.
                    EXPECT_EQ(h.step, expected++);
                }
        }
        EXPECT_EQ(heardByBall->heard.front().other, "Gate");
        EXPECT_EQ(heardByGate->heard.front().other, "Ball");
    }
}

// `ballGoes` picks which side of the pair is taken away, the ball or else the gate, and `how`
// picks the way.
struct GoneCase {
    const char* name;
    bool ballGoes;
    enum { Deactivate, DisableCollider, Destroy } how;
};

TEST(TriggerContact, AColliderThatGoesAwayDropsItsPairsWithoutAnExit) {
    const GoneCase cases[] = {
        {"trigger object deactivated", false, GoneCase::Deactivate},
        {"ball deactivated", true, GoneCase::Deactivate},
        {"trigger collider disabled", false, GoneCase::DisableCollider},
        {"ball collider disabled", true, GoneCase::DisableCollider},
        {"trigger destroyed", false, GoneCase::Destroy},
        {"ball destroyed", true, GoneCase::Destroy},
    };
    for (const GoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        auto gate = test::makeBox("Gate", {0, 0, 0}, {2, 2, 2}, true);
        auto ball = test::makeBall("Ball", {0, 0, 0});
        // The ball floats at rest in the middle of the gate, so the pair can end just by what the
        // case does to it.
        test::addFloatingBody(ball);
        auto heardByBall = ball->addComponent<Recorder>();
        auto heardByGate = gate->addComponent<Recorder>();
        world.step(3, kStep);
        ASSERT_EQ(heardByBall->count("enter"), 1);

        // The listening is done on the side that remains, because the side taken away may no
        // longer be able to record anything.
        Handle<SceneObject> goes = c.ballGoes ? ball : gate;
        Handle<Recorder> stays = c.ballGoes ? heardByGate : heardByBall;
        switch (c.how) {
            case GoneCase::Deactivate: goes->setActive(false); break;
            // Asking for the base type Collider finds the gate's box and the ball's sphere alike.
            case GoneCase::DisableCollider: goes->getComponent<Collider>()->setEnabled(false); break;
            case GoneCase::Destroy:
                SceneObject::destroy(goes);
                Engine::flushDestroyed();  // as the end of this frame would
                break;
        }
        int staysBefore = stays->count("stay");
        world.step(10, kStep);
        // Going away is not the same as leaving: the pair is dropped silently, with no exit and no
        // further stays. Game code that waits for an exit to undo something has to handle this
        // itself.
        EXPECT_EQ(stays->count("exit"), 0);
        EXPECT_EQ(stays->count("stay"), staysBefore);
        // A destroyed object cannot be brought back, so the second half applies to the other two
        // ways.
        if (c.how == GoneCase::Destroy) continue;

        // Back again, still overlapping: it enters afresh.
        if (c.how == GoneCase::Deactivate)
            goes->setActive(true);
        else
            goes->getComponent<Collider>()->setEnabled(true);
        world.step(2, kStep);
        // The first enter and the new one make 2. The dropped pair was forgotten completely, so
        // the overlap counts as a new meeting even though nothing moved.
        EXPECT_EQ(stays->count("enter"), 2);
        EXPECT_EQ(stays->count("exit"), 0);
    }
}

TEST(TriggerContact, ContactBeginsOncePerTouch) {
    test::World world;
    // Centred at -0.5 with a height of 1, the floor has its top at y = 0, which the heights below
    // are measured from.
    auto floor = test::makeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto crate = test::makeBox("Crate", {0, 1, 0}, {1, 1, 1});
    crate->addComponent<RigidBody>();
    auto heardByCrate = crate->addComponent<Recorder>();
    auto heardByFloor = floor->addComponent<Recorder>();

    world.step(100, kStep);  // falls, lands, rests
    EXPECT_EQ(heardByCrate->count("contact"), 1);
    EXPECT_EQ(heardByFloor->count("contact"), 1);
    EXPECT_EQ(heardByCrate->heard.front().other, "Floor");
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    // Where they touch: on the floor's top, under the crate, told alike to both sides.
    const glm::vec3 at = heardByCrate->heard.front().point;
    EXPECT_NEAR(at.y, 0.0f, 0.05f);
    EXPECT_LE(std::abs(at.x), 0.55f);
    EXPECT_LE(std::abs(at.z), 0.55f);
    // Compared exactly, because both sides are to be told the same point and not two separately
    // worked out ones.
    EXPECT_EQ(heardByFloor->heard.front().point, at);

    // Sliding along the floor is the same touch.
    for (int i = 0; i < 50; ++i) {
        // A step uses up the force, so it is added each time to keep the crate sliding.
        crate->getComponent<RigidBody>()->addForce({8, 0, 0});
        world.step(1, kStep);
    }
    EXPECT_GT(crate->transform().position().x, 0.3f);
    EXPECT_EQ(heardByCrate->count("contact"), 1);

    // Lifted by game code and dropped again: a second touch.
    crate->transform().setPosition({0, 2, 0});
    // The jump lifts the crate's underside 1.5 m off the floor, which ends the touch. The 100
    // steps, two seconds, are ample for it to land again.
    world.step(100, kStep);
    EXPECT_EQ(heardByCrate->count("contact"), 2);
    EXPECT_EQ(heardByFloor->count("contact"), 2);
    for (auto* r : {heardByCrate.get(), heardByFloor.get()}) {
        // Two solids report contacts alone. Counts cannot be negative, so a sum of 0 means that
        // none of the three trigger hooks was called.
        EXPECT_EQ(r->count("enter") + r->count("stay") + r->count("exit"), 0);
    }
}

TEST(TriggerContact, CallbacksReachTheColliderAndBodyObjectsEnabledOrNot) {
    struct Case {
        const char* name;
        bool colliderOnChild;
    };
    for (Case c : {Case{"collider on a child of the body", true}, Case{"collider on the body's own object", false}}) {
        SCOPED_TRACE(c.name);
        test::World world;
        auto gate = test::makeBox("Gate", {0, 0, 0}, {2, 2, 2}, true);
        auto car = SceneObject::create("Car");
        car->transform().setPosition({0, 0.2f, 0});
        test::addFloatingBody(car);
        auto carHears = car->addComponent<Recorder>();
        // Disabling a component does not silence its trigger hooks. The counts below are expected
        // from recorders that are switched off.
        carHears->setEnabled(false);
        Handle<Recorder> partHears;
        if (c.colliderOnChild) {
            auto part = test::makeBall("Bumper", {0, 0.2f, 0}, 0.25f, car);
            partHears = part->addComponent<Recorder>();
            partHears->setEnabled(false);
        } else {
            car->addComponent<SphereCollider>()->radius = 0.25f;
        }
        world.step(2, kStep);
        EXPECT_EQ(carHears->count("enter"), 1);  // once, even when the collider is on the body's own object
        EXPECT_EQ(carHears->count("stay"), 2);
        // The handle stays empty when the sphere is on the car itself, as there is then no second
        // object to hear anything.
        if (partHears) {
            EXPECT_EQ(partHears->count("enter"), 1);
        }
        // Added while the overlap is already under way, so its first record is a stay with no
        // enter before it.
        auto gateHears = gate->addComponent<Recorder>();
        world.step(1, kStep);
        ASSERT_EQ(gateHears->count("stay"), 1);
        // The other side is named by the object that holds the collider, not by the one with the
        // body: a Bumper on the Car is heard as "Bumper".
        EXPECT_EQ(gateHears->heard.front().other, c.colliderOnChild ? "Bumper" : "Car");
        EXPECT_EQ(carHears->heard.back().other, "Gate");

        // An inactive receiver hears nothing; its pairs go with it.
        car->setActive(false);
        world.step(2, kStep);
        // Still 3, two from the first steps and one from the step after the gate's recorder was
        // added. The two steps while inactive add none.
        EXPECT_EQ(carHears->count("stay"), 3);
        EXPECT_EQ(gateHears->count("exit"), 0);
    }
}

// A body of several shapes in a trigger is one pair: each of its shapes overlapping the trigger
// makes a pair of Bullet's, and the hooks still hear each body once a step.
TEST(TriggerContact, ABodyOfSeveralShapesIsOnePair) {
    test::World world;
    auto gate = test::makeBox("Gate", {0, 0, 0}, {60, 2, 2}, true);
    auto gateHears = gate->addComponent<Recorder>();
    std::vector<Handle<Recorder>> cartsHear;
    for (int i = 0; i < 10; ++i) {
        auto cart = SceneObject::create("Cart" + std::to_string(i));
        // The carts stand 6 m apart from x = -27 to 27, inside the gate's span of -30 to 30, so
        // all ten overlap it from the first step.
        cart->transform().setPosition({-27.0f + 6 * i, 0, 0});
        test::addFloatingBody(cart);
        test::makeBox("Front", {1, 0, 0}, {1, 1, 1}, false, cart);
        test::makeBox("Back", {-1, 0, 0}, {1, 1, 1}, false, cart);
        cartsHear.push_back(cart->addComponent<Recorder>());
    }
    world.step(3, kStep);
    EXPECT_EQ(gateHears->count("enter"), 10);
    // Ten carts over three steps make 30. Counting each of a cart's two shapes separately would
    // make it 60.
    EXPECT_EQ(gateHears->count("stay"), 30);
    for (const auto& hears : cartsHear) {
        EXPECT_EQ(hears->count("enter"), 1);
        EXPECT_EQ(hears->count("stay"), 3);
    }
}

TEST(TriggerContact, AttachedRigidbodyIsTheNearestBodyAtOrAbove) {
    test::World world;
    auto ferry = test::makeBox("Ferry", {0, 0, 0}, {4, 1, 10});
    auto rb = test::addFloatingBody(ferry, true);
    auto ramp = test::makeBox("Ramp", {0, 0, 5}, {4, 0.2f, 3}, false, ferry);
    // The car is a child of the ferry but gets a body of its own, so the search upward from its
    // collider must stop there. The ramp has none and goes on to the ferry's.
    auto car = test::makeBox("Car", {0, 1, 0}, {1, 1, 2}, false, ferry);
    auto carBody = test::addFloatingBody(car);
    auto quay = test::makeBox("Quay", {0, 0, 20}, {10, 1, 10});
    EXPECT_EQ(ferry->getComponent<Collider>()->attachedRigidbody().get(), rb.get());
    EXPECT_EQ(ramp->getComponent<Collider>()->attachedRigidbody().get(), rb.get());
    EXPECT_EQ(car->getComponent<Collider>()->attachedRigidbody().get(), carBody.get());
    auto none = quay->getComponent<Collider>()->attachedRigidbody();
    EXPECT_FALSE(none);
    // The empty handle tests as false, but reading through it throws a ReferenceFault that
    // explains why there is no body, naming the object whose collider was asked.
    try {
        (void)none->mass;
        ADD_FAILURE() << "a static collider has no body";
    } catch (const ReferenceFault& e) {
        EXPECT_NE(std::string(e.what()).find("'Quay' is static"), std::string::npos) << e.what();
    }
}

}  // namespace
