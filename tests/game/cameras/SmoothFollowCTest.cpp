// The follow camera: heading lag and the short way round, pause, fixed height and pitch, the three
// views of the camera button.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/cameras/SmoothFollowC.h"
#include "support/World.h"

using namespace skipper;

namespace {

float angleGap(float a, float b) { return Transform::deltaAngle(a, b); }

struct FollowRig {
    test::World world;
    Handle<SceneObject> ferry, bridge, camera;
    Handle<SmoothFollowC> follow;

    FollowRig(float ferryHeading, float cameraHeading, float damping = 3) {
        Engine::beginBatch();
        ferry = SceneObject::create("Ferry");
        ferry->transform().setPosition({100, 2, 50});
        ferry->transform().setEulerAngles({0, ferryHeading, 0});
        bridge = SceneObject::create("Bridge", ferry);
        bridge->transform().setLocalPosition({0, 12, 8});
        camera = SceneObject::create("Overview");
        camera->transform().setEulerAngles({0, cameraHeading, 0});
        follow = camera->addComponent<SmoothFollowC>();
        follow->anglefixed = 25;
        follow->yfixed = 40;
        follow->target = follow->target1 = &ferry->transform();
        follow->target2 = &bridge->transform();
        follow->distance = 60;
        follow->rotationDamping = damping;
        Engine::endBatch();
    }
    Transform& cam() const { return camera->transform(); }
    float heading() const { return cam().eulerAngles().y; }
    // Where the camera stands relative to its target, on the ground plane.
    glm::vec2 behind(Transform& target) const {
        glm::vec3 d = target.position() - cam().position();
        return {d.x, d.z};
    }
    // As the camera button calls it.
    void press() { TypeRegistry::find("SmoothFollowC")->findOperation("CamSelect")->invoke(*follow, {}); }
};

}  // namespace

TEST(SmoothFollowC, HeadingTurnsTheShortWayRound) {
    struct Case {
        float ferry, camera, expected;
    };
    // Damping 30 at 60 frames a second: half the remaining turn in the first frame.
    for (Case c : {Case{10, 350, 0}, Case{350, 10, 0}, Case{190, 170, 180}, Case{170, 190, 180}, Case{100, 60, 80}}) {
        FollowRig rig(c.ferry, c.camera, 30);
        rig.world.step();
        EXPECT_NEAR(angleGap(rig.heading(), c.expected), 0, 0.01f) << c.camera << " toward " << c.ferry;
    }
}

TEST(SmoothFollowC, HeadingLagsWithTheDampingAndSettlesOnTheTarget) {
    FollowRig rig(90, 0, 0.68f);
    rig.world.step();
    EXPECT_NEAR(rig.heading(), 90 * 0.68f / 60, 1e-3f);  // about 1.1 % of the gap a frame
    rig.world.stepSeconds(12);
    EXPECT_NEAR(rig.heading(), 90, 0.05f);
    // Standing `distance` behind the ferry along its heading, at the fixed height.
    EXPECT_NEAR(glm::length(rig.behind(rig.ferry->transform())), 60, 0.01f);
    EXPECT_NEAR(rig.behind(rig.ferry->transform()).x, 60, 0.1f);
}

TEST(SmoothFollowC, PausedHeadingHoldsButTheCameraStaysBehindTheTarget) {
    FollowRig rig(90, 0, 3);
    rig.world.step(10);
    const float held = rig.heading();
    Time::setTimeScale(0);
    rig.ferry->transform().setPosition({-300, 2, 700});
    rig.ferry->transform().setEulerAngles({0, 200, 0});
    rig.world.step(30);
    EXPECT_NEAR(rig.heading(), held, 1e-3f);
    const float h = glm::radians(held);
    const glm::vec2 gap = rig.behind(rig.ferry->transform());
    EXPECT_NEAR(gap.x, 60 * std::sin(h), 0.01f);
    EXPECT_NEAR(gap.y, 60 * std::cos(h), 0.01f);
}

TEST(SmoothFollowC, HeightAndPitchAreFixedWhateverTheTarget) {
    for (float targetHeight : {-80.0f, 2.0f, 40.0f, 500.0f}) {
        FollowRig rig(45, 45);
        rig.ferry->transform().setPosition({100, targetHeight, 50});
        rig.world.step(5);
        const glm::vec3 e = rig.cam().eulerAngles();
        EXPECT_FLOAT_EQ(rig.cam().position().y, 40) << targetHeight;
        EXPECT_NEAR(e.x, 25, 1e-3f) << targetHeight;
        EXPECT_NEAR(angleGap(e.z, 0), 0, 1e-3f) << targetHeight;
        EXPECT_NEAR(e.y, 45, 1e-3f) << targetHeight;
    }
}

TEST(SmoothFollowC, CameraButtonCyclesVeryFarBridgeFarAndAround) {
    FollowRig rig(30, 0);
    rig.world.step();
    struct View {
        Handle<SceneObject> target;
        float distance, damping;
    };
    const View far{rig.ferry, 70, 0.68f}, veryFar{rig.ferry, 150, 0.68f}, bridge{rig.bridge, 0.2f, 100};
    for (const View& v : {veryFar, bridge, far, veryFar, bridge}) {
        rig.press();
        EXPECT_EQ(rig.follow->target.get(), &v.target->transform());
        EXPECT_FLOAT_EQ(rig.follow->distance, v.distance);
        EXPECT_FLOAT_EQ(rig.follow->rotationDamping, v.damping);
        rig.world.step();
        // What is drawn stands `distance` behind the new target, whatever the view.
        EXPECT_NEAR(glm::length(rig.behind(v.target->transform())), v.distance, 1e-3f) << v.distance;
        EXPECT_FLOAT_EQ(rig.cam().position().y, 40);
    }
}

TEST(SmoothFollowC, TheFarViewsOddPointNeverReachesTheScreen) {
    FollowRig rig(30, 30);
    rig.world.step();
    rig.press();
    rig.press();
    rig.press();  // view 0
    EXPECT_EQ(rig.cam().localPosition(), glm::vec3(-1026, 133, -3339.3f));
    // A button's click comes before the frame's behaviours, so the frame places the camera behind
    // the ferry again before anything is drawn.
    rig.world.step();
    EXPECT_NEAR(glm::length(rig.behind(rig.ferry->transform())), 70, 1e-3f);
}

TEST(SmoothFollowC, BridgeViewTurnsExactlyWithItsTarget) {
    FollowRig rig(0, 0);
    rig.world.step();
    rig.press();
    rig.press();  // view 2: damping 100
    for (float heading : {37.0f, 181.0f, 359.0f, 90.0f}) {
        rig.ferry->transform().setEulerAngles({0, heading, 0});
        rig.world.step();
        EXPECT_NEAR(angleGap(rig.heading(), heading), 0, 0.01f) << heading;
    }
}
