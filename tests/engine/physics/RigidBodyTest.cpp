// Bodies: forces and torques, velocities, frozen axes, kinematic following, and who steps them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "support/PhysicsScene.h"
#include "support/World.h"

using namespace skipper;
using skipper::test::Recorder;

namespace {
// Stepping the world by exactly the fixed step makes `world.step(n, kStep)` run n physics steps,
// so 50 of them are one second. The expected values below count on that.
constexpr float kStep = Time::kFixedStep;

// Heading 0 points along +z and 90 along +x, so angles grow clockwise seen from above. For example
// 225 gives about (-0.71, 0, -0.71).
glm::vec3 headingDir(float degrees) {
    float r = glm::radians(degrees);
    return {std::sin(r), 0, std::cos(r)};
}

TEST(RigidBody, ForcesActOverTheNextStepInTheirAxes) {
    struct Case {
        const char* name;
        float heading;
        bool relative;
        glm::vec3 force;
        glm::vec3 expectedDirection;
    };
    // The same 10 along local z lands on a different world axis with each heading, while the world
    // force keeps its direction. With heading 90 the hull's right side, local +x, points to world
    // -z.
    const Case cases[] = {
        {"relative, facing +z", 0, true, {0, 0, 10}, headingDir(0)},
        {"relative, heading 90 faces +x", 90, true, {0, 0, 10}, headingDir(90)},
        {"relative, heading 225", 225, true, {0, 0, 10}, headingDir(225)},
        {"relative right, heading 90 points -z", 90, true, {10, 0, 0}, {0, 0, -1}},
        {"world force ignores the heading", 90, false, {0, 0, 10}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        auto o = test::makeBox("Hull", {0, 0, 0}, {1, 1, 1});
        o->transform().setEulerAngles({0, c.heading, 0});
        auto rb = test::addFloatingBody(o);
        rb->mass = 2;
        // Two pushes before one step add up; the step uses them up.
        for (int i = 0; i < 2; ++i) c.relative ? rb->addRelativeForce(c.force * 0.5f) : rb->addForce(c.force * 0.5f);
        world.step(1, kStep);
        // Velocity gained in one step is force / mass * time: 10 / 2 * 0.02 = 0.1 m/s along the
        // expected direction.
        glm::vec3 expected = c.expectedDirection * (10.0f / 2.0f * kStep);
        EXPECT_NEAR(rb->velocity().x, expected.x, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, expected.y, 1e-4f);
        EXPECT_NEAR(rb->velocity().z, expected.z, 1e-4f);
        EXPECT_EQ(rb->pendingForce(), glm::vec3(0));
        // A second step without a push must leave the speed as it was. A force kept from the first
        // step would double it to 0.2 m/s.
        world.step(1, kStep);
        EXPECT_NEAR(glm::length(rb->velocity()), glm::length(expected), 1e-4f);
    }
}

TEST(RigidBody, PositiveTorqueTurnsClockwiseLookingDownItsAxis) {
    struct Case {
        const char* name;
        glm::vec3 torque;
        int axis;    // the forward component that must grow
        float sign;  // and its sign
    };
    const Case cases[] = {
        {"+y turns the bow to starboard", {0, 5, 0}, 0, 1},
        {"-y turns the bow to port", {0, -5, 0}, 0, -1},
        {"+x pitches the bow down", {5, 0, 0}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        auto o = test::makeBox("Hull", {0, 0, 0}, {1, 1, 3});
        auto rb = test::addFloatingBody(o);
        for (int i = 0; i < 10; ++i) {
            // Torque is used up by the step like force, so it is added again before each of the
            // ten.
            rb->addTorque(c.torque);
            world.step(1, kStep);
        }
        // Multiplying by the sign lets one bound serve both directions: for -y the forward x
        // becomes negative, and -1 times it is again the positive growth being checked.
        EXPECT_GT(c.sign * o->transform().forward()[c.axis], 0.05f);
        glm::vec3 w = rb->angularVelocity();
        // The angular velocity must use the same turning sense as the torque, so their dot product
        // is positive whichever axis the case uses.
        EXPECT_GT(glm::dot(w, c.torque), 0);
    }
}

TEST(RigidBody, VelocitiesReadBackWhatWasSetAndMoveTheBody) {
    test::World world;
    auto o = test::makeBox("Hull", {0, 0, 0}, {1, 1, 1});
    auto rb = test::addFloatingBody(o);
    // Any angular drag would slow the turn and leave it short of the 90 degrees expected after one
    // second.
    rb->angularDrag = 0;
    rb->setVelocity({1, 0, 2});
    rb->setAngularVelocity({0, glm::radians(90.0f), 0});
    // Read before any step has run, so a velocity that was set is visible at once and does not
    // wait for the simulation.
    EXPECT_EQ(rb->velocity(), glm::vec3(1, 0, 2));
    EXPECT_NEAR(rb->speed(), std::sqrt(5.0f), 1e-5f);
    world.step(50, kStep);  // one second
    EXPECT_NEAR(o->transform().position().x, 1, 0.01f);
    EXPECT_NEAR(o->transform().position().z, 2, 0.01f);
    EXPECT_NEAR(o->transform().eulerAngles().y, 90, 0.5f);
}

TEST(RigidBody, DragSlowsByOnePlusDragTimesDtEachStep) {
    test::World world;
    auto o = test::makeBall("Ball", {0, 0, 0});
    auto rb = test::addFloatingBody(o);
    rb->drag = 1;
    rb->setVelocity({10, 0, 0});
    world.step(50, kStep);
    // Each step divides the speed by 1 + drag * dt, here 1.02. After 50 steps 10 m/s has become
    // about 3.72, whereas a smooth exponential decay would give 3.68, which the 0.01 tolerance
    // tells apart.
    EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 / (1 + kStep), 50.0f), 0.01f);
}

TEST(RigidBody, FrozenAxesStayPut) {
    test::World world;
    auto fall = test::makeBall("Held", {0, 5, 0});
    // This body is added directly and keeps its gravity, unlike the floating one below, so the
    // frozen y axis has a steady pull to hold against. The free x axis still covers 1 m/s * 0.5 s
    // = 0.5 m.
    auto held = fall->addComponent<RigidBody>();
    held->freezePosition = {false, true, false};
    held->setVelocity({1, 0, 0});
    auto spin = test::makeBox("Upright", {5, 0, 0}, {1, 1, 1});
    auto upright = test::addFloatingBody(spin);
    upright->freezeRotation = {true, false, true};
    for (int i = 0; i < 25; ++i) {
        // The torque pushes on all three axes at once. With x and z frozen the box may turn about
        // y alone, so its up vector stays vertical while its heading changes.
        upright->addTorque({5, 5, 5});
        world.step(1, kStep);
    }
    EXPECT_NEAR(fall->transform().position().y, 5, 1e-4f);
    EXPECT_NEAR(fall->transform().position().x, 0.5f, 0.01f);
    glm::vec3 up = spin->transform().up();
    EXPECT_NEAR(up.y, 1, 1e-4f);
    EXPECT_GT(std::abs(spin->transform().eulerAngles().y), 1.0f);
}

TEST(RigidBody, DynamicBodiesWriteTheirPoseAndGravityCanBeChanged) {
    test::World world;
    auto o = test::makeBall("Ball", {0, 10, 0});
    auto rb = o->addComponent<RigidBody>();
    world.step(25, kStep);  // half a second
    // The formula gives a fall of 1.226 m. Bullet updates the velocity before the position in each
    // step, which makes the fall 1.275 m over 25 steps, so the tolerance has to cover about 0.05
    // m.
    EXPECT_NEAR(o->transform().position().y, 10 - 0.5f * 9.81f * 0.25f, 0.06f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 0.01f);

    // Gravity is shared by the whole simulation, so the old value is kept and put back. The second
    // half also needs it back, to show that `useGravity` alone holds the ball up.
    glm::vec3 old = Physics::gravity();
    Physics::setGravity({0, 0, 0});
    // Without this the ball would coast on at the 4.9 m/s it had gained, even with no gravity.
    rb->setVelocity({0, 0, 0});
    float y = o->transform().position().y;
    world.step(10, kStep);
    EXPECT_FLOAT_EQ(o->transform().position().y, y);
    Physics::setGravity(old);
    rb->useGravity = false;
    world.step(10, kStep);
    EXPECT_FLOAT_EQ(o->transform().position().y, y);
}

TEST(RigidBody, KinematicBodiesFollowTheirTransformAndParents) {
    struct Case {
        const char* name;
        bool rotateParent;
    };
    // Both routes take the car from x = -10 to x = 10 by writing just the ferry's transform: a
    // slide of 20 m, or half a turn about the origin that swings the car round through z = 10. The
    // kinematic body has to follow its parent for the Mark at the end to notice it.
    for (Case c : {Case{"parent moved along", false}, Case{"parent turned half round", true}}) {
        SCOPED_TRACE(c.name);
        test::World world;
        auto ferry = test::makeBox("Ferry", {0, 0, 0}, {4, 1, 4});
        test::addFloatingBody(ferry, true);
        auto car = test::makeBox("Car", {-10, 3, 0}, {1, 1, 1});
        test::addFloatingBody(car, true);
        car->setParent(ferry);
        auto mark = test::makeBox("Mark", {10, 3, 0}, {1, 1, 1}, true);
        auto heard = mark->addComponent<Recorder>();
        world.step(2, kStep);
        // Two steps first, to show that the trigger is quiet at the start and that the later enter
        // comes from the movement.
        ASSERT_EQ(heard->count("enter"), 0);
        for (int i = 1; i <= 50; ++i) {
            if (c.rotateParent)
                ferry->transform().setEulerAngles({0, 180.0f * i / 50, 0});
            else
                ferry->transform().setPosition({20.0f * i / 50, 0, 0});
            world.step(1, kStep);
        }
        EXPECT_NEAR(car->transform().position().x, 10, 1e-3f);
        EXPECT_EQ(heard->count("enter"), 1);
        EXPECT_EQ(heard->heard.front().other, "Car");
    }
}

TEST(RigidBody, SwitchingKinematicStopsAndFreesTheBody) {
    test::World world;
    auto o = test::makeBall("Ball", {0, 10, 0});
    auto rb = o->addComponent<RigidBody>();
    world.step(10, kStep);
    rb->setKinematic(true);
    // One step runs before the height is read, so `y` is where the body stands once it has become
    // kinematic.
    world.step(1, kStep);
    float y = o->transform().position().y;
    world.step(20, kStep);
    EXPECT_FLOAT_EQ(o->transform().position().y, y);
    rb->setKinematic(false);
    world.step(20, kStep);
    // Falling from rest for 20 steps, 0.4 s, covers about 0.8 m, so a drop of more than 0.5 m
    // shows that gravity acts on the body again.
    EXPECT_LT(o->transform().position().y, y - 0.5f);
}

TEST(RigidBody, NothingStepsWhileTimeStands) {
    test::World world;
    auto gate = test::makeBox("Gate", {0, 0, 0}, {2, 2, 2}, true);
    auto ball = test::makeBall("Ball", {0, 0, 0});
    auto rb = test::addFloatingBody(ball);
    auto heard = gate->addComponent<Recorder>();
    world.step(2, kStep);
    // The step on which a pair meets gives an enter and a stay, so two steps leave three records:
    // one enter and two stays.
    ASSERT_EQ(heard->count("stay"), 2);

    Time::setTimeScale(0);
    uint64_t steps = Physics::stepCount();
    // Added while the time scale is 0. It must neither move the ball now nor be lost, but act on
    // the first step after time runs again.
    rb->addForce({100, 0, 0});
    world.step(30, kStep);
    EXPECT_EQ(Physics::stepCount(), steps);
    EXPECT_EQ(heard->heard.size(), 3u);  // enter and two stays, nothing since
    EXPECT_EQ(ball->transform().position(), glm::vec3(0));

    Time::setTimeScale(1);
    world.step(1, kStep);
    EXPECT_EQ(Physics::stepCount(), steps + 1);
    EXPECT_EQ(heard->count("stay"), 3);
    EXPECT_GT(rb->velocity().x, 1.0f);  // the force waited for the next step
}

// Counts the hook calls that behaviours get. Physics::stepCount() counts simulation steps, and
// with automatic simulation off the two part ways.
struct CountsSteps : Behaviour {
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
};

TEST(RigidBody, ManualSteppingTakesOverMovedTransformsAndSimulatesByTheGivenTime) {
    test::World world;
    // Turns automatic simulation back on when the test leaves its scope by any path. The setting
    // is shared, so later tests would otherwise find it off.
    struct Restore {
        ~Restore() { Physics::setAutoSimulation(true); }
    } restore;
    auto gate = test::makeBox("Gate", {5, 0, 0}, {2, 2, 2}, true);
    auto ball = test::makeBall("Ball", {0, 0, 0});
    auto rb = test::addFloatingBody(ball);
    rb->setVelocity({2, 0, 0});
    auto heard = gate->addComponent<Recorder>();
    auto counter = ball->addComponent<CountsSteps>();

    Physics::setAutoSimulation(false);
    EXPECT_FALSE(Physics::autoSimulation());
    uint64_t steps = Physics::stepCount();
    world.step(10, kStep);
    EXPECT_EQ(counter->steps, 10);  // behaviours still get their physics step
    EXPECT_EQ(Physics::stepCount(), steps);
    EXPECT_EQ(ball->transform().position(), glm::vec3(0));

    // The whole half second is one step, not 25: the count rises by 1 and the ball moves 2 m/s *
    // 0.5 s = 1 m. The gate spans x from 4 to 6, so nothing touches yet.
    Physics::simulate(0.5f);
    EXPECT_EQ(Physics::stepCount(), steps + 1);
    EXPECT_NEAR(ball->transform().position().x, 1.0f, 1e-4f);
    // A step of no time is no step, so the count stays where it was.
    Physics::simulate(0);
    EXPECT_EQ(Physics::stepCount(), steps + 1);

    // The gate is moved onto the ball by hand; the next step knows.
    gate->transform().setPosition({1, 0, 0});
    // Hands the moved transform to the simulation before the next step. The gate now spans x from
    // 0 to 2 with the ball at 1 inside it, so that step reports an enter and a stay together.
    Physics::syncTransforms();
    Physics::simulate(0.01f);
    EXPECT_EQ(heard->count("enter"), 1);
    EXPECT_EQ(heard->count("stay"), 1);
}

// Each shape is measured by dropping a ball on it and seeing where the ball comes to rest.
TEST(RigidBody, ShapesStandWhereTheirSizesSay) {
    struct Case {
        const char* name;
        float top;  // height of the shape's top at x = z = 0
        std::function<void(Handle<SceneObject>)> build;
    };
    // Corners at -1 and 1 on each axis, so the hull's top is at 1. The hull case captures this by
    // reference, which holds because it outlives the cases.
    const std::vector<glm::vec3> cube{{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                      {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
    const Case cases[] = {
        {"box with a raised centre", 1.0f,
         [](auto o) {
             // An `auto` parameter makes the lambda generic, so the type of `o` is dependent and
             // the call needs the `template` keyword to parse.
             auto c = o->template addComponent<BoxCollider>();
             c->size = {2, 1, 2};
             // Centre 0.5 plus half the height of 1 puts the top at 1.0. If the centre were
             // ignored, it would be at 0.5.
             c->center = {0, 0.5f, 0};
         }},
        {"box on a scaled object", 2.0f,
         [](auto o) {
             // The object's scale multiplies the collider's size: 1 * 4 high, half of it above the
             // origin, gives a top at 2.0.
             o->transform().setLocalScale({2, 4, 2});
             o->template addComponent<BoxCollider>()->size = {1, 1, 1};
         }},
        {"sphere", 1.0f, [](auto o) { o->template addComponent<SphereCollider>()->radius = 1; }},
        {"upright capsule", 1.5f,
         [](auto o) {
             auto c = o->template addComponent<CapsuleCollider>();
             // The height includes the round caps: half of 3 gives 1.5. If it measured just the
             // straight part, the top would be higher by a radius. No direction is set, so upright
             // is the default.
             c->height = 3;
         }},
        {"capsule lying along x", 0.5f,
         [](auto o) {
             auto c = o->template addComponent<CapsuleCollider>();
             c->height = 3;
             // Lying down, the capsule's top is one radius above its axis. The expected 0.5 is
             // therefore the default radius, and the height of 3 no longer matters.
             c->direction = 0;
         }},
        {"convex hull of a cube", 1.0f, [&cube](auto o) { o->template addComponent<MeshCollider>()->points = cube; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        auto fixed = SceneObject::create("Thing");
        c.build(fixed);
        // Dropped exactly on x = z = 0 from above the highest top, 2.0, so the ball can come to
        // rest even on the rounded shapes.
        auto ball = test::makeBall("Ball", {0, 4, 0});
        ball->addComponent<RigidBody>();
        world.step(150, kStep);
        // The ball's centre rests its own radius above the top, so over the upright capsule it
        // ends at 1.5 + 0.25 = 1.75.
        EXPECT_NEAR(ball->transform().position().y, c.top + 0.25f, 0.03f);
    }
}

// A static collider that turns a little at a time (a buoy rocking) may stay where it was placed
// while no point of it moved more than a couple of millimetres; the turns still add up.
TEST(RigidBody, AStaticColliderFollowsItsTransformHoweverSlowlyItTurns) {
    for (bool turnTheParent : {false, true}) {
        SCOPED_TRACE(turnTheParent ? "its parent turns" : "it turns");
        test::World world;
        auto pivot = SceneObject::create("Pivot");
        auto plank = test::makeBox("Plank", {0, 0, 0}, {20, 0.2f, 2}, false, pivot);
        auto turning = turnTheParent ? pivot : plank;
        // 500 turns of 0.01 degrees: 1.7 mm at the plank's end each, 5 degrees in all.
        for (int i = 0; i < 500; ++i) {
            // The angle is set from the loop count, not added to the last one, so rounding does
            // not build up over the 500 turns.
            turning->transform().setLocalEulerAngles({0, 0, 0.01f * float(i + 1)});
            world.step(1, kStep);
        }
        auto crate = test::makeBox("Crate", {8, 3, 0}, {0.5f, 0.5f, 0.5f});
        crate->addComponent<RigidBody>();
        world.step(150, kStep);
        // Resting flat on the plank as it lies now, 5 degrees up (where it lay at first, the crate
        // would stand 0.7 m lower).
        const glm::vec3 at = crate->transform().position();
        const float slope = glm::radians(5.0f);
        // Half the plank's thickness and half the crate's height are measured square to the slope,
        // so dividing by the cosine makes them vertical. At x = 8 this gives 0.700 + 0.351 =
        // 1.051.
        EXPECT_NEAR(at.y, at.x * std::tan(slope) + (0.1f + 0.25f) / std::cos(slope), 0.02f);
        // The crate must still lie well out along the plank. Near the middle a tilted and a level
        // plank have almost the same height, and the check above would show little.
        EXPECT_GT(at.x, 5.0f);
    }
}

TEST(RigidBody, ShapesThatCannotBeBuiltAreNamedOnce) {
    struct Case {
        const char* says;
        std::function<void(Handle<SceneObject>)> build;
    };
    const Case cases[] = {
        {"radius 0.000000 must be positive", [](auto o) { o->template addComponent<SphereCollider>()->radius = 0; }},
        {"direction 3 must be 0 (x), 1 (y) or 2 (z)",
         [](auto o) { o->template addComponent<CapsuleCollider>()->direction = 3; }},
        {"at least 4 points, got 3",
         [](auto o) {
             o->template addComponent<MeshCollider>()->points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
         }},
        {"the 5 points lie in one plane",
         [](auto o) {
             // Five points are enough in number but all have y = 0, so they enclose no volume.
             // This gets past the count that the case above fails and reaches the message about
             // the plane.
             o->template addComponent<MeshCollider>()->points = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 3}};
         }},
        {"center (nan, 0, 0) is not a number",
         [](auto o) {
             o->template addComponent<BoxCollider>()->center = {std::nanf(""), 0, 0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        test::World world;
        auto o = SceneObject::create("Pier");
        c.build(o);
        test::makeBall("Ball", {0, 2, 0})->addComponent<RigidBody>();
        world.step(30, kStep);
        // The shape stays unbuildable for all 30 steps, so a count of exactly 1 shows that the
        // message is not repeated.
        EXPECT_EQ(world.countLogged(c.says), 1);
        EXPECT_TRUE(world.logged("on 'Pier'"));
    }
}

TEST(RigidBody, AShapeThatCannotBeBuiltIsReportedAndLeftOutUntilMended) {
    test::World world;
    auto fixed = test::makeBox("Pier", {0, 0, 0}, {4, -1, 4});
    auto ball = test::makeBall("Ball", {0, 2, 0});
    auto rb = ball->addComponent<RigidBody>();
    world.step(5, kStep);
    // On failure this prints the last logged text. The empty check comes first because back() on
    // an empty container is undefined.
    EXPECT_TRUE(world.logged("'Pier'")) << (world.log().empty() ? "" : world.log().back().text);
    EXPECT_TRUE(world.logged("size (4, -1, 4) must be positive"));
    EXPECT_EQ(world.countLogged("must be positive"), 1);  // once, not every step
    world.step(60, kStep);
    EXPECT_LT(ball->transform().position().y, 0);  // fell through

    // Writing the field is all that is done here. The next step has to notice the new size and
    // build the shape without any further call.
    fixed->getComponent<BoxCollider>()->size = {4, 1, 4};
    ball->transform().setPosition({0, 2, 0});
    // The ball has been falling for over a second, so its speed is cleared as well as its position
    // before it is dropped again.
    rb->setVelocity({0, 0, 0});
    world.step(100, kStep);
    // The pier's top is at 0.5, and the ball's radius of 0.25 puts its centre at 0.75.
    EXPECT_NEAR(ball->transform().position().y, 0.75f, 0.03f);
}

// A body left asleep is passed by in the step while nothing about it changes; every change to it,
// its shape or its colliders still reaches the simulation at the next step.
TEST(RigidBody, ABodyAsleepFollowsEveryChangeMadeToIt) {
    struct Case {
        const char* name;
        std::function<void(Handle<SceneObject> crate)> change;
    };
    const Case cases[] = {
        {"its collider grows",
         [](Handle<SceneObject> crate) {
             // Grown to a height of 5 about the centre at 0.5, the collider reaches up to 3. The
             // trigger above spans 2 to 3, so they overlap although the object itself was not
             // moved.
             crate->getComponent<BoxCollider>()->size = {1, 5, 1};
         }},
        {"its collider's centre moves",
         [](Handle<SceneObject> crate) {
             crate->getComponent<BoxCollider>()->center = {0, 2, 0};
         }},
        {"it is moved",
         [](Handle<SceneObject> crate) {
             crate->transform().setPosition({0, 2.5f, 0});
         }},
        {"it is given a velocity",
         [](Handle<SceneObject> crate) {
             // At 12 m/s against gravity the crate rises about 1.8 m in the 8 steps. Its top goes
             // from 1 to about 2.8, past the trigger's lower side at 2.
             crate->getComponent<RigidBody>()->setVelocity({0, 12, 0});
         }},
        {"a collider below it is switched on",
         [](Handle<SceneObject> crate) { crate->children()[0]->getComponent<BoxCollider>()->setEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        test::makeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
        auto crate = test::makeBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
        crate->addComponent<RigidBody>();
        // Switched off, the mast stays out of the simulation while the crate settles, and the last
        // case switches it on. It is the crate's first child, which `children()[0]` in that case
        // relies on.
        test::makeBox("Mast", {0, 2, 0}, {0.2f, 1, 0.2f}, false, crate)->getComponent<BoxCollider>()->setEnabled(false);
        auto above = test::makeBox("Above", {0, 2.5f, 0}, {1, 1, 1}, true)->addComponent<Recorder>();
        world.step(300, kStep);  // lands and falls asleep
        // The resting crate reaches up to 1 and the trigger starts at 2, so an enter counted later
        // can come from the change alone.
        ASSERT_EQ(above->count("enter"), 0);
        c.change(crate);
        world.step(8, kStep);
        EXPECT_EQ(above->count("enter"), 1);
    }
}

}  // namespace
