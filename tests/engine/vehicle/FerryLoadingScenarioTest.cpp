// A car comes aboard: from the quay up the lowered ramp onto the deck of a kinematic ferry, into
// its parking marker, where it is braked, made kinematic and parented to the ferry; then the ferry
// sails and the car rides along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Time.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleInput.h"
#include "support/PhysicsScene.h"
#include "support/World.h"

using namespace skipper;

namespace {
constexpr float kStep = Time::kFixedStep;

// What the cargo code does at a marker, in the same order.
class Stower : public Behaviour {
public:
    Handle<SceneObject> ferry;
    bool stowed = false;
    glm::vec3 stowedAt{0};
    void onTriggerStay(Collider& other) override {
        if (stowed || !other.owner().compareTag("FerrysDots")) return;
        auto car = getComponent<CarController>();
        car->handBrakeInput = 1;
        car->isDriverControl = false;
        getComponent<RigidBody>()->setVelocity({0, 0, 0});
        getComponent<RigidBody>()->setKinematic(true);
        owner().setParent(ferry);
        stowed = true;
        stowedAt = transform().position();
    }
};

TEST(FerryLoadingScenario, ACarDrivesAboardStopsAtItsMarkerAndRidesAlong) {
    test::World world;
    VehicleInput::reset();

    // The quay's top is at y = 0 and ends at z = 8; the deck's top is at y = 1 from z = 12 to 36.
    test::makeBox("Quay", {0, -0.5f, -6}, {20, 1, 28});
    auto ferry = test::makeBox("Ferry", {0, 0, 24}, {10, 1, 24});
    ferry->getComponent<BoxCollider>()->center = {0, 0.5f, 0};
    test::addFloatingBody(ferry, true);
    // The ramp hangs from a hinge at the deck's edge; raised it stands upright, lowered it spans the gap.
    auto hinge = SceneObject::create("FrontHinge", ferry);
    hinge->transform().setLocalPosition({0, 1, -12});
    hinge->transform().setLocalEulerAngles({90, 0, 0});
    auto ramp = test::makeBox("FrontRamp", {0, 0, 0}, {6, 0.2f, 4.2f}, false, hinge);
    ramp->transform().setLocalPosition({0, 0, 0});
    ramp->getComponent<BoxCollider>()->center = {0, -0.1f, -2.1f};
    auto player = hinge->addComponent<AnimationPlayer>();
    const float down = -glm::degrees(std::atan(1.0f / 4.0f));
    player->addClip({"FrontDown", 1, 1, {{"", {{0, {0, 1, -12}, {90, 0, 0}}, {1, {0, 1, -12}, {down, 0, 0}}}}}});
    auto marker = test::makeBox("Dot0", {0, 1.5f, 28}, {3, 1, 3}, true, ferry);
    marker->setTag("FerrysDots");

    auto car = SceneObject::create("Car");
    car->transform().setPosition({0, 0.1f, -10});
    car->addComponent<RigidBody>()->mass = 1200;
    auto chassis = car->addComponent<BoxCollider>();
    chassis->size = {1.7f, 0.8f, 4.0f};
    chassis->center = {0, 0.85f, 0};
    auto controller = car->addComponent<CarController>();
    controller->engineRunning = true;
    auto stower = car->addComponent<Stower>();
    stower->ferry = ferry;

    world.step(25, kStep);
    player->setSpeed("FrontDown", 0.25f);
    player->play("FrontDown");
    world.step(250, kStep);  // four seconds of lowering, and a little more
    ASSERT_FALSE(player->isPlaying());
    EXPECT_NEAR(ramp->transform().position().y, 1, 1e-4f);                          // the hinge end
    EXPECT_NEAR(ramp->transform().transformPoint({0, 0, -4.2f}).y, -0.02f, 0.01f);  // the quay end

    // Drive on: the player holds the accelerator until the car is stowed.
    world.input().keyDown(Key::W);
    float highest = 0;
    for (int i = 0; i < 750 && !stower->stowed; ++i) {
        world.step(1, kStep);
        highest = std::max(highest, car->transform().position().y);
    }
    world.input().keyUp(Key::W);
    ASSERT_TRUE(stower->stowed) << "the car stands at z = " << car->transform().position().z;
    EXPECT_GT(highest, 0.9f);  // it climbed onto the deck
    world.step(50, kStep);
    glm::vec3 p = car->transform().position();
    EXPECT_NEAR(p.y, 1.0f, 0.03f);  // on the deck, on its wheels
    EXPECT_GT(p.z, 24.4f);          // the chassis reaches into the marker
    EXPECT_LT(p.z, 31.6f);
    EXPECT_LT(glm::length(p - stower->stowedAt), 1e-4f);
    EXPECT_EQ(car->parent().get(), ferry.get());
    EXPECT_TRUE(car->getComponent<RigidBody>()->isKinematic);

    // The ferry sails off and turns; the car goes with it, body and all.
    glm::vec3 local = car->transform().localPosition();
    auto lookout = test::makeBox("Lookout", {0, 0, 0}, {2, 2, 2}, true);
    for (int i = 1; i <= 100; ++i) {
        ferry->transform().setPosition({0.3f * i, 0, 24 + 0.1f * i});
        ferry->transform().setEulerAngles({0, 0.3f * i, 0});
        world.step(1, kStep);
    }
    glm::vec3 there = ferry->transform().transformPoint(local);
    EXPECT_LT(glm::length(car->transform().position() - there), 1e-3f);
    EXPECT_GT(car->getComponent<RigidBody>()->speed(), 10.0f);  // the body moved with the ferry (about 15.8 m/s)
    auto heard = lookout->addComponent<test::Recorder>();
    lookout->transform().setPosition(there + glm::vec3(0, 1, 0));
    world.step(2, kStep);
    EXPECT_GE(heard->count("stay"), 1);
    EXPECT_TRUE(std::any_of(heard->heard.begin(), heard->heard.end(), [](auto& h) { return h.other == "Car"; }));
}

}  // namespace
