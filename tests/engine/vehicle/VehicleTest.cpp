// The car controller on Bullet's raycast vehicle, the chase camera and per-car camera settings.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/vehicle/CarCameraSettings.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleInput.h"
#include "support/PhysicsScene.h"
#include "support/World.h"

using namespace skipper;

namespace {
// Each step made with this value is a fiftieth of a second, so 50 steps are one second in the
// counts below.
constexpr float kStep = Time::kFixedStep;

// A 1200 kg car with a chassis box clear of the ground, on a large flat quay.
Handle<SceneObject> makeCar(const std::string& name, glm::vec3 at, float heading = 0) {
    auto car = SceneObject::create(name);
    car->transform().setPosition(at);
    car->transform().setEulerAngles({0, heading, 0});
    car->addComponent<RigidBody>()->mass = 1200;
    auto chassis = car->addComponent<BoxCollider>();
    chassis->size = {1.7f, 0.8f, 4.0f};
    // The box is 0.8 high around 0.85, so its underside is 0.45 above the car's origin. A standing
    // car has its origin at ground level, and the wheels carry the box over that gap.
    chassis->center = {0, 0.85f, 0};
    car->addComponent<CarController>()->engineRunning = true;
    return car;
}

// The box is 1 thick around y = -0.5, so the surface lies at y = 0 and a standing car's height can
// be compared with 0.
void makeQuay() { test::makeBox("Quay", {0, -0.5f, 0}, {400, 1, 400}); }
// Straight-line distance in all three axes, so sinking or bouncing counts as movement too.
float travelled(Handle<SceneObject> car, glm::vec3 from) { return glm::length(car->transform().position() - from); }

// The on-screen controls are process-wide; every test starts and ends with them released.
class Vehicle : public ::testing::Test {
protected:
    void SetUp() override { VehicleInput::reset(); }
    void TearDown() override { VehicleInput::reset(); }
};

TEST_F(Vehicle, StandsOnItsWheelsAndReachesTopSpeed) {
    test::World world;
    makeQuay();
    auto car = makeCar("Car", {0, 0.2f, 0});
    auto cc = car->getComponent<CarController>();
    // One second for the car to drop from 0.2 and for its springs to come to rest before the
    // wheels are counted.
    world.step(50, kStep);
    EXPECT_EQ(cc->wheelsOnGround(), 4);
    EXPECT_NEAR(car->transform().position().y, 0, 0.03f);
    EXPECT_NEAR(car->transform().up().y, 1, 1e-3f);

    // The key stays down until it is released, so the car goes on accelerating through both of the
    // following step calls.
    world.input().keyDown(Key::W);
    world.step(100, kStep);  // two seconds: still gathering speed
    float early = cc->forwardSpeed();
    EXPECT_GT(early, 6);
    EXPECT_LT(early, 8);
    // Six seconds of driving in all. At 8 m/s throughout that would be 48 m, so the 30 asked for
    // below leaves room for gathering speed.
    world.step(200, kStep);
    EXPECT_NEAR(cc->forwardSpeed(), 8, 0.4f);
    EXPECT_NEAR(car->transform().position().x, 0, 0.1f);  // straight ahead
    EXPECT_GT(car->transform().position().z, 30);
}

// Switches off one condition at a time, with the pedal pressed in every case, so a car that stays
// put does so because of that one switch.
TEST_F(Vehicle, ThePlayerReachesTheCarOnlyWhileEnabledRunningAndDriven) {
    struct Case {
        const char* name;
        bool enabled, running, driver;
        bool byScreen;  // the on-screen accelerator instead of W
        bool moves;
    };
    const Case cases[] = {
        {"all on, keyboard", true, true, true, false, true},
        {"all on, on-screen accelerator", true, true, true, true, true},
        {"disabled", false, true, true, false, false},
        {"engine off", true, false, true, false, false},
        {"not under driver control", true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case drops the car and the held key of the case before; the
        // on-screen controls outlive it and are reset separately.
        test::World w;
        VehicleInput::reset();
        makeQuay();
        auto car = makeCar("Car", {0, 0.2f, 0});
        auto cc = car->getComponent<CarController>();
        // The car settles before the switches change and the start is noted. Otherwise its drop of
        // 0.2 would break the limit of 0.05 for a car that must not move.
        w.step(30, kStep);
        cc->setEnabled(c.enabled);
        cc->engineRunning = c.running;
        cc->isDriverControl = c.driver;
        glm::vec3 start = car->transform().position();
        if (c.byScreen)
            VehicleInput::setThrottle(1);
        else
            w.input().keyDown(Key::W);
        w.step(100, kStep);
        if (c.moves)
            EXPECT_GT(travelled(car, start), 5);
        else
            EXPECT_LT(travelled(car, start), 0.05f);
        EXPECT_EQ(cc->readsDriver(), c.enabled && c.running && c.driver);
    }
}

// The car starts facing +z, so starboard is +x and a growing heading. The sign of each case folds
// left and right into the same checks.
TEST_F(Vehicle, SteeringRightTurnsTheCarToStarboard) {
    struct Case {
        const char* name;
        Key key;
        float screen;
        float sign;
    };
    // Key::Unknown marks the case steered by the on-screen wheel alone; the keyboard cases set
    // that wheel to 0.
    for (Case c : {Case{"D", Key::D, 0, 1}, Case{"A", Key::A, 0, -1}, Case{"wheel right", Key::Unknown, 1, 1}}) {
        SCOPED_TRACE(c.name);
        test::World w;
        VehicleInput::reset();
        makeQuay();
        auto car = makeCar("Car", {0, 0.2f, 0});
        w.step(30, kStep);
        w.input().keyDown(Key::W);
        if (c.key != Key::Unknown) w.input().keyDown(c.key);
        VehicleInput::setSteering(c.screen);
        w.step(100, kStep);
        EXPECT_GT(c.sign * car->transform().position().x, 1);
        float heading = car->transform().eulerAngles().y;
        // Headings come back as 0 to 360, so a left turn to 330 must become -30 before its sign is
        // compared.
        if (heading > 180) heading -= 360;
        EXPECT_GT(c.sign * heading, 20);
        // Both a held key and a full on-screen wheel must bring the front wheels to the full 30
        // degrees.
        EXPECT_NEAR(car->getComponent<CarController>()->steeringAngle(), c.sign * 30, 1e-3f);
    }
}

TEST_F(Vehicle, BrakeStopsFromTopSpeedWithinAFewMetresThenReverses) {
    test::World world;
    makeQuay();
    auto car = makeCar("Car", {0, 0.2f, 0});
    auto cc = car->getComponent<CarController>();
    world.step(30, kStep);
    world.input().keyDown(Key::W);
    world.step(300, kStep);
    // Stops the test if the car never got up to speed, since a short braking distance would then
    // prove nothing.
    ASSERT_GT(cc->forwardSpeed(), 7.5f);
    world.input().keyUp(Key::W);
    world.input().keyDown(Key::S);
    float z = car->transform().position().z;
    int steps = 0;
    // The loop ends at 0.5 rather than 0 because the same key goes on to drive the car backwards.
    // The cap of 500 steps ends it if the brake does not work.
    while (cc->forwardSpeed() > 0.5f && steps < 500) {
        world.step(1, kStep);
        ++steps;
    }
    // From about 8 m/s, stopping within 5 m takes a mean deceleration of about 6.4 m/s² (8 × 8 /
    // (2 × 5)); 75 steps are 1.5 seconds.
    EXPECT_LT(car->transform().position().z - z, 5.0f);
    EXPECT_LT(steps, 75);
    // The brake key is still down, so four more seconds show it acting as reverse, up to 3 m/s.
    world.step(200, kStep);
    EXPECT_NEAR(cc->forwardSpeed(), -3, 0.3f);
}

// No pedal is pressed in any case: the car has to be held by the hand brake, by standing still
// with the engine running, or with the engine off.
TEST_F(Vehicle, HandBrakeAndStandingStillHoldTheCarOnARamp) {
    struct Case {
        const char* name;
        float handBrake;
        bool running;
    };
    for (Case c :
         {Case{"hand brake 1", 1, true}, Case{"no pedal, engine running", 0, true}, Case{"engine off", 0, false}}) {
        SCOPED_TRACE(c.name);
        test::World w;
        auto ramp = test::makeBox("Ramp", {0, 0, 0}, {6, 1, 30});
        ramp->transform().setEulerAngles({-15, 0, 0});  // rising toward +z
        auto car = makeCar("Car", {0, 0, 0});
        // The car takes the ramp's tilt so that its four wheels meet the slope together.
        car->transform().setRotation(ramp->transform().rotation());
        // The point is in the ramp's own space: its top face is at 0.5, so 0.55 leaves a gap of
        // 0.05 measured square to the slope.
        car->transform().setPosition(ramp->transform().transformPoint({0, 0.55f, 0}));
        auto cc = car->getComponent<CarController>();
        cc->handBrakeInput = c.handBrake;
        cc->engineRunning = c.running;
        w.step(50, kStep);
        // Taken after one second, so the settling of the springs is not mistaken for creeping; the
        // next three seconds may add less than 0.05.
        glm::vec3 settled = car->transform().position();
        w.step(150, kStep);
        EXPECT_EQ(cc->wheelsOnGround(), 4);
        EXPECT_LT(travelled(car, settled), 0.05f);
    }
}

TEST_F(Vehicle, AParkedCarSleepsUntilItIsHitOrDrivenAndStaysWhereItStood) {
    test::World world;
    makeQuay();
    auto parked = makeCar("Parked", {0, 0.2f, 0});
    auto pc = parked->getComponent<CarController>();
    // With the controller off, the W key pressed later for the other car cannot drive this one.
    pc->setEnabled(false);
    // Sleep needs a spell of rest: after half a second the car must still be awake, after two
    // seconds in all it must be asleep.
    world.step(25, kStep);
    EXPECT_FALSE(pc->asleep()) << "still settling";
    world.step(75, kStep);
    ASSERT_TRUE(pc->asleep());
    const glm::vec3 at = parked->transform().position();
    world.step(200, kStep);
    EXPECT_TRUE(pc->asleep());
    // Exact equality holds because a sleeping car must not be moved at all, not even by tiny
    // corrections of the physics.
    EXPECT_EQ(parked->transform().position(), at) << "asleep, it stands where it stood";
    // The wheel count must stay at 4 during sleep, so code that asks whether the car stands on the
    // ground gets the same answer.
    EXPECT_EQ(pc->wheelsOnGround(), 4);

    // Rammed from behind by a driven car: woken, pushed, and back on its wheels.
    auto driver = makeCar("Driver", {0, 0.2f, -12});
    world.input().keyDown(Key::W);
    // The cars start 12 apart and each is 4 long, so the driver has 8 to cover before it hits;
    // three seconds leave time for that and for the push.
    world.step(150, kStep);
    world.input().keyUp(Key::W);
    EXPECT_GT(travelled(parked, at), 0.3f);
    EXPECT_NEAR(parked->transform().position().y, at.y, 0.1f);
    EXPECT_NEAR(parked->transform().up().y, 1, 0.05f);

    // Left alone again it sleeps again; switched on and driven, it wakes and goes.
    SceneObject::destroy(driver);
    // Three seconds for the pushed car to come to rest and fall asleep again, now that nothing
    // touches it.
    world.step(150, kStep);
    ASSERT_TRUE(pc->asleep());
    const glm::vec3 second = parked->transform().position();
    // Enabling comes with the key held down, so one second must be enough both to wake the car and
    // to move it more than 1.
    pc->setEnabled(true);
    world.input().keyDown(Key::W);
    world.step(50, kStep);
    EXPECT_FALSE(pc->asleep());
    EXPECT_GT(travelled(parked, second), 1);
}

// While the body is kinematic the held accelerator must have no effect, and no wheel may count as
// being on the ground.
TEST_F(Vehicle, AKinematicCarLeavesItsWheelsAlone) {
    test::World world;
    makeQuay();
    auto car = makeCar("Car", {0, 0.2f, 0});
    auto cc = car->getComponent<CarController>();
    world.step(30, kStep);
    car->getComponent<RigidBody>()->setKinematic(true);
    world.input().keyDown(Key::W);
    glm::vec3 at = car->transform().position();
    world.step(50, kStep);
    EXPECT_EQ(car->transform().position(), at);
    EXPECT_EQ(cc->wheelsOnGround(), 0);
    // The key was never released, so the car must drive off as soon as its body is dynamic again,
    // without a new press.
    car->getComponent<RigidBody>()->setKinematic(false);
    world.step(50, kStep);
    EXPECT_GT(travelled(car, at), 1);
}

TEST_F(Vehicle, ChaseCameraSettlesBehindAndAboveItsTargetLookingAtIt) {
    // Several headings show that the camera's place follows the car's facing and not a fixed
    // direction of the world.
    for (float heading : {0.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(heading);
        test::World w;
        auto target = SceneObject::create("Car");
        target->transform().setPosition({5, 1, -3});
        target->transform().setEulerAngles({0, heading, 0});
        auto cam = SceneObject::create("Camera")->addComponent<ChaseCamera>();
        cam->target = Handle<Transform>(&target->transform());
        cam->distance = 6;
        cam->height = 2;
        w.step(1, 1 / 60.0f);
        // For heading 0 the target at (5, 1, -3) faces +z, so the camera belongs at (5, 3, -9); at
        // heading 90 it belongs at (-1, 3, -3).
        glm::vec3 wanted = target->transform().position() - target->transform().forward() * 6.0f + glm::vec3(0, 2, 0);
        EXPECT_GT(glm::length(cam->transform().position() - wanted), 0.5f);  // it glides, it does not jump
        w.step(300, 1 / 60.0f);
        glm::vec3 p = cam->transform().position();
        EXPECT_NEAR(p.x, wanted.x, 0.05f);
        EXPECT_NEAR(p.y, wanted.y, 0.05f);
        EXPECT_NEAR(p.z, wanted.z, 0.05f);
        glm::vec3 look = glm::normalize(target->transform().position() - p);
        // A dot product over 0.9999 allows less than one degree between the camera's view and the
        // line to the target.
        EXPECT_GT(glm::dot(cam->transform().forward(), look), 0.9999f);
    }
}

// From one car to the next behind it (as the cars wait in line on the quay): a cut to the new car,
// never a glide that looks back through the shore.
TEST_F(Vehicle, NewcomerChaseCameraCutsToANewTarget) {
    test::World w;
    auto first = SceneObject::create("Car1"), second = SceneObject::create("Car2");
    first->transform().setPosition({0, 1, 10});
    second->transform().setPosition({0, 1, -18});
    auto cam = SceneObject::create("Camera")->addComponent<ChaseCamera>();
    cam->target = Handle<Transform>(&first->transform());
    cam->distance = 7;
    cam->height = 3;
    // Five seconds let the camera settle behind the first car, at z = 10 - 7 = 3, far from where
    // it has to be next.
    w.step(300, 1 / 60.0f);
    cam->target = Handle<Transform>(&second->transform());
    for (int frame = 0; frame < 60; ++frame) {
        w.step(1, 1 / 60.0f);
        const glm::vec3 p = cam->transform().position();
        // The second car is at -18 and the distance is 7, hence -25. The check starts with the
        // first frame after the change, so a glide from 3 would fail at once.
        EXPECT_NEAR(p.z, -25, 0.05f) << "frame " << frame;
        EXPECT_GT(glm::dot(cam->transform().forward(), glm::normalize(second->transform().position() - p)), 0.999f);
    }
}

TEST_F(Vehicle, CarCameraSettingsApplyTheirViewWhenEnabled) {
    test::World world;
    auto cam = SceneObject::create("Camera")->addComponent<ChaseCamera>();
    auto car = SceneObject::create("Car");
    // The car is inactive while the settings are added and switched off, so activating it cannot
    // apply the view before the values are set.
    car->setActive(false);
    auto view = car->addComponent<CarCameraSettings>();
    view->setEnabled(false);
    car->setActive(true);
    view->distance = 11;
    view->height = 7;
    world.step(1, kStep);
    // The new values have been set and a frame has passed, yet the camera keeps its own distance
    // because the settings are still off.
    EXPECT_FLOAT_EQ(cam->distance, 6);
    // The view is applied inside this call: the checks follow without a frame between.
    view->setEnabled(true);
    EXPECT_FLOAT_EQ(cam->distance, 11);
    EXPECT_FLOAT_EQ(cam->height, 7);

    // Without a chase camera in the scene the fault names what is missing.
    SceneObject::destroy(cam->object());
    world.step(1, kStep);
    // The view is applied on the change from off to on, so it has to be switched off before it can
    // be tried again.
    view->setEnabled(false);
    view->setEnabled(true);
    EXPECT_TRUE(world.logged("no ChaseCamera in the loaded scenes"));
}

}  // namespace

namespace {

TEST_F(Vehicle, OnScreenControlsAreClampedAndReleasedByASceneLoad) {
    test::World world;
    VehicleInput::setThrottle(2);
    // Not a number fails every comparison, so a plain clamp could let it through; it must come out
    // as a released pedal.
    VehicleInput::setBrake(std::nanf(""));
    // Steering runs from -1 to 1, so -3 becomes -1, while the pedals run from 0 to 1 and a
    // throttle of 2 becomes 1.
    VehicleInput::setSteering(-3);
    EXPECT_FLOAT_EQ(VehicleInput::throttle(), 1);
    EXPECT_FLOAT_EQ(VehicleInput::brake(), 0);
    EXPECT_FLOAT_EQ(VehicleInput::steering(), -1);
    SceneManager::registerScene("VehicleInputEmpty", [] {});
    // The empty scene touches no control, so the zeros that follow come from the load itself.
    world.load("VehicleInputEmpty");
    EXPECT_FLOAT_EQ(VehicleInput::throttle(), 0);
    EXPECT_FLOAT_EQ(VehicleInput::steering(), 0);
}

}  // namespace
