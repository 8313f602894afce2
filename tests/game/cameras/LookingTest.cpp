// The glide to the vessel viewpoint: seeding of the selected vessel, the first step, the distance
// threshold, repeated presses and a paused game.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/cameras/Looking.h"
#include "game/vocabulary/ProgressKeys.h"
#include "support/World.h"

using namespace skipper;

namespace {

// Glides a camera from the origin to a viewpoint 10 units away along x, and measures the gap and
// the turn that remain. A press starts a routine that takes its first step at once and then one
// per frame, until the gap is under the threshold. The count of running routines therefore tells
// whether a glide is still going.
const glm::vec3 kViewpoint{10, 0, 0};
const glm::quat kViewpointTurn = Transform::quatFromEuler({15, 90, 0});

// A fresh world with one camera and one viewpoint, already stepped a frame so that Looking has
// started when a test presses. The world is the first member, so it exists before the objects and
// outlives the handles to them.
struct GlideRig {
    test::World world;
    Handle<SceneObject> camera, viewpoint;
    Handle<Looking> looking;

    explicit GlideRig(glm::vec3 start = {0, 0, 0}, std::optional<int> storedVessel = std::nullopt) {
        // Stored before the component exists, because its start looks for this key; with no value
        // given the key stays absent.
        if (storedVessel) PreferenceStore::setInt(ProgressKeys::kSelectedVessel, *storedVessel);
        Engine::beginBatch();
        viewpoint = SceneObject::create("VesselView");
        viewpoint->transform().setPosition(kViewpoint);
        viewpoint->transform().setRotation(kViewpointTurn);
        camera = SceneObject::create("Main Camera");
        camera->transform().setPosition(start);
        looking = camera->addComponent<Looking>();
        // Points into the viewpoint object, which therefore has to be created first.
        looking->Ferrys = {&viewpoint->transform()};
        Engine::endBatch();
        world.step();
    }
    // As the shop button calls it.
    void press() { TypeRegistry::find("Looking")->findOperation("CameraGoPosition")->invoke(*looking, {}); }
    float gap() const { return glm::length(kViewpoint - camera->transform().position()); }
    // Angle in degrees of the rotation that would still take the camera to the viewpoint's; 0 when
    // they are aligned.
    float turnLeft() const {
        return glm::degrees(glm::angle(glm::inverse(camera->transform().rotation()) * kViewpointTurn));
    }
};

}  // namespace

TEST(Looking, StartStoresVesselZeroOnlyWhenNoneIsStored) {
    // The stored 2 shows that an existing choice survives; none and a stored 0 both end as 0.
    for (std::optional<int> stored : {std::optional<int>(), std::optional<int>(2), std::optional<int>(0)}) {
        GlideRig rig({0, 0, 0}, stored);
        EXPECT_TRUE(PreferenceStore::hasKey(ProgressKeys::kSelectedVessel));
        EXPECT_EQ(PreferenceStore::getInt(ProgressKeys::kSelectedVessel), stored.value_or(0));
    }
}

TEST(Looking, FirstStepFromTenUnitsIsTinyThenEightySixPercentASecond) {
    GlideRig rig;
    rig.press();  // the first step runs inside the press
    EXPECT_NEAR(rig.camera->transform().position().x, 10.0f * (1 / 60.0f) * (1 / 60.0f) * 2, 1e-5f);
    // Longer than the ease-in, so the rate is constant from here and the ratio of two gaps does
    // not depend on how the glide began.
    rig.world.stepSeconds(1.2f);
    const float before = rig.gap();
    rig.world.stepSeconds(0.5f);
    // Eased in: 2 x dt of the gap each frame, about 86 % a second (0.13 left), 0.36 left after half of one.
    EXPECT_NEAR(rig.gap() / before, std::pow(1 - 2 / 60.0f, 30), 0.005f);
}

TEST(Looking, GlideEndsInsideTheThresholdWithoutSnapping) {
    GlideRig rig;
    rig.press();
    // The frame limit keeps a glide that does not end from hanging the test; the count below then
    // fails.
    for (int frame = 0; frame < 600 && Routines::runningCount() > 0; ++frame) rig.world.step();
    EXPECT_EQ(Routines::runningCount(), 0u);
    // The threshold is on the squared distance, 0.2, so the glide stops at about 0.447. A last
    // step takes about a thirtieth of the gap, which leaves it well above 0.3.
    EXPECT_LT(rig.gap(), std::sqrt(0.2f));
    EXPECT_GT(rig.gap(), 0.3f);  // no snap onto the viewpoint
}

TEST(Looking, PressWithinTheThresholdEndsAtOnceWithoutMovingOrTurning) {
    struct Case {
        float gap;
        bool moves;
    };
    // Either side of the threshold: 0.44 squared is 0.194, under 0.2, and 0.46 squared is 0.212,
    // over it.
    for (Case c : {Case{0.44f, false}, Case{0.0f, false}, Case{0.46f, true}}) {
        GlideRig rig(kViewpoint - glm::vec3(c.gap, 0, 0));
        const glm::vec3 p = rig.camera->transform().position();
        const glm::quat q = rig.camera->transform().rotation();
        rig.press();
        EXPECT_EQ(Routines::runningCount() > 0, c.moves) << c.gap;
        EXPECT_EQ(rig.camera->transform().position() != p, c.moves) << c.gap;
        EXPECT_EQ(rig.camera->transform().rotation() != q, c.moves) << c.gap;
    }
}

TEST(Looking, EveryPressStartsAnotherGlideAndTheyArriveSooner) {
    // Indexed by the number of presses, so element 0 is unused.
    float gapAfter[3];
    for (int presses = 1; presses <= 2; ++presses) {
        GlideRig rig;
        for (int i = 0; i < presses; ++i) rig.press();
        EXPECT_EQ(Routines::runningCount(), size_t(presses));
        rig.world.stepSeconds(1.5f);
        gapAfter[presses] = rig.gap();
    }
    EXPECT_LT(gapAfter[2], gapAfter[1] * 0.8f);
}

TEST(Looking, PausedGlideTurnsButDoesNotMove) {
    GlideRig rig;
    Time::setTimeScale(0);
    // A frame has to pass at scale 0 before the press, whose first step would otherwise use the
    // last running frame's time and move the camera.
    rig.world.step();
    const glm::vec3 start = rig.camera->transform().position();
    const float turn = rig.turnLeft();
    rig.press();
    rig.world.step(30);
    EXPECT_EQ(rig.camera->transform().position(), start);
    // One step in the press and 30 after it: 0.8 to the power 31 is about 0.001, half of what is
    // allowed.
    EXPECT_LT(rig.turnLeft(), turn * 0.002f);  // 0.8 of the turn left after each of 31 steps
    EXPECT_EQ(Routines::runningCount(), 1u);
    Time::setTimeScale(1);
    rig.world.step(10);
    // A glide that began easing in only now would still be about 9.7 away after ten frames.
    EXPECT_LT(rig.gap(), 9.0f);  // goes on once the game runs, already eased in
}
