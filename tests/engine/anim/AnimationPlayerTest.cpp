// The animation player: clips of keyframed local poses, one playing at a time.
#include <gtest/gtest.h>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/ReferenceFault.h"
#include "engine/core/Time.h"
#include "support/PhysicsScene.h"
#include "support/World.h"

using namespace skipper;

namespace {

// Builds small clips by hand, plays them on a three-level object tree and compares the resulting
// transforms with values worked out from the keys. Each test makes a fresh world before its
// objects, calls play(), then advances the world by a counted number of frames, since elapsed time
// moves the pose. Later tests cover restarting, speed, the global time scale, and failures
// reported as ReferenceFault. The last one checks that physics follows an animated parent.
AnimationClip liftClip(std::string name, float speed = 1) {
    // The object rises 2 m and turns to heading 90 over 2 s; its child "Arm/Tip" swings down in the first second.
    AnimationClip c;
    c.name = std::move(name);
    c.length = 2;
    c.speed = speed;
    // The empty path addresses the object that holds the player. Each key is time, position, Euler
    // angles, and values between keys are linear: at 0.5 s of 2 s, y is 0.5 and the heading 22.5.
    c.tracks.push_back({"", {{0, {0, 0, 0}, {0, 0, 0}}, {2, {0, 2, 0}, {0, 90, 0}}}});
    // This track ends at 1 s in a 2 s clip, so its last key must hold: the pitch is still 60 at
    // 1.5 s.
    c.tracks.push_back({"Arm/Tip", {{0, {0, 0, 1}, {0, 0, 0}}, {1, {0, 0, 1}, {60, 0, 0}}}});
    return c;
}

struct Rig {
    Handle<SceneObject> root, tip;
    Handle<AnimationPlayer> player;
    // The names "Arm" and "Tip" must match the track path in liftClip, which is resolved downwards
    // from the player's object.
    Rig() {
        root = SceneObject::create("Crane");
        auto arm = SceneObject::create("Arm", root);
        tip = SceneObject::create("Tip", arm);
        player = root->addComponent<AnimationPlayer>();
        player->addClip(liftClip("Lift"));
        AnimationClip drop{"Drop", 2, 1, {}};
        drop.tracks.push_back({"", {{0, {0, 2, 0}, {0, 90, 0}}, {2, {0, 0, 0}, {0, 0, 0}}}});
        player->addClip(drop);
    }
};

TEST(AnimationPlayer, PlaysKeysInBetweenAndEndsOnTheLastPose) {
    struct Case {
        int frames;  // of 0.1 s
        float y, heading, tipPitch;
        bool playing;
    };
    const Case cases[] = {
        {0, 0, 0, 0, true},          {5, 0.5f, 22.5f, 30, true}, {10, 1, 45, 60, true},
        {15, 1.5f, 67.5f, 60, true}, {20, 2, 90, 60, false},     {30, 2, 90, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        test::World world;
        Rig rig;
        world.step(1, 0.1f);  // started, nothing playing yet
        EXPECT_FALSE(rig.player->isPlaying());
        rig.player->play("Lift");
        world.step(c.frames, 0.1f);
        EXPECT_NEAR(rig.root->transform().localPosition().y, c.frames ? c.y : 0, 1e-4f);
        // Without a frame, the tip's pose is not checked: its z of 1 comes from the clip, not from
        // the way Rig places it.
        if (c.frames) {
            EXPECT_NEAR(rig.root->transform().localEulerAngles().y, c.heading, 1e-2f);
            EXPECT_NEAR(rig.tip->transform().localEulerAngles().x, c.tipPitch, 1e-2f);
            EXPECT_NEAR(rig.tip->transform().localPosition().z, 1, 1e-5f);
        }
        EXPECT_EQ(rig.player->isPlaying(), c.playing);
        EXPECT_EQ(rig.player->isPlaying("Lift"), c.playing);
    }
}

TEST(AnimationPlayer, PlayStopsThePlayingClipAndStartsTheNamedOneFromItsBeginning) {
    test::World world;
    Rig rig;
    rig.player->play("Lift");
    world.step(10, 0.1f);
    rig.player->play("Lift");  // again: from the start
    EXPECT_FLOAT_EQ(rig.player->time(), 0);
    world.step(5, 0.1f);
    // Half a second from the restart gives 0.5; carrying on from the earlier 1 s would give 1.5.
    EXPECT_NEAR(rig.root->transform().localPosition().y, 0.5f, 1e-4f);

    rig.player->play("Drop");
    EXPECT_TRUE(rig.player->isPlaying("Drop"));
    EXPECT_FALSE(rig.player->isPlaying("Lift"));
    world.step(1, 0.1f);
    EXPECT_NEAR(rig.root->transform().localPosition().y, 1.9f, 1e-4f);  // Drop runs from 2 down
    rig.player->stop();
    world.step(3, 0.1f);
    // Stopping keeps the pose reached. Had Drop run on for these three frames, y would be 1.6.
    EXPECT_NEAR(rig.root->transform().localPosition().y, 1.9f, 1e-4f);
}

TEST(AnimationPlayer, ClipSpeedStretchesItAndStoppedTimeHoldsIt) {
    test::World world;
    Rig rig;
    // At a tenth of the speed the 2 s clip takes 20 s, so 100 frames of 0.1 s reach clip time 1,
    // where y is 1.
    rig.player->setSpeed("Lift", 0.1f);
    EXPECT_FLOAT_EQ(rig.player->speed("Lift"), 0.1f);
    rig.player->play("Lift");
    world.step(100, 0.1f);  // 10 s: half the stretched clip
    EXPECT_NEAR(rig.root->transform().localPosition().y, 1, 1e-3f);
    Time::setTimeScale(0);
    world.step(50, 0.1f);
    EXPECT_NEAR(rig.root->transform().localPosition().y, 1, 1e-3f);
    // The time scale is static state, not part of the rig, so it has to be restored for the clip
    // to go on.
    Time::setTimeScale(1);
    // The held frames do not count: 100 + 99 frames make 19.9 s, just short of the end, and the
    // next two pass it with room for rounding.
    world.step(99, 0.1f);
    EXPECT_TRUE(rig.player->isPlaying());
    world.step(2, 0.1f);
    EXPECT_FALSE(rig.player->isPlaying());
}

TEST(AnimationPlayer, MissingClipsAndChildrenAreNamed) {
    test::World world;
    Rig rig;
    struct Case {
        const char* clip;
        const char* says;
    };
    AnimationClip broken = liftClip("Broken");
    // "Arm" exists but "Hook" does not, so the message names the parent where the lookup stopped.
    // addClip accepts the clip; the fault comes from play().
    broken.tracks[1].path = "Arm/Hook";
    rig.player->addClip(broken);
    for (Case c : {Case{"Lower", "has no clip \"Lower\" (it has \"Lift\", \"Drop\", \"Broken\")"},
                   Case{"Broken", "no child \"Hook\" under 'Arm'"}}) {
        SCOPED_TRACE(c.clip);
        try {
            rig.player->play(c.clip);
            ADD_FAILURE() << "played";
        } catch (const ReferenceFault& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("'Crane'"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(rig.player->isPlaying());
    }
    EXPECT_THROW(rig.player->setSpeed("Lower", 1), ReferenceFault);
}

TEST(AnimationPlayer, AColliderOnAnAnimatedChildMovesWithIt) {
    // A ramp hinged at the origin, raised upright; lowering it makes a surface at z = 2.
    for (bool lowered : {false, true}) {
        SCOPED_TRACE(lowered ? "lowered" : "still raised");
        test::World world;
        auto hinge = SceneObject::create("Hinge");
        hinge->transform().setLocalEulerAngles({-90, 0, 0});
        auto ramp = test::makeBox("Ramp", {0, 0, 0}, {2, 0.2f, 4}, false, hinge);
        // With a thickness of 0.2 and a length of 4, this centre puts the lowered top face at y =
        // 0 and runs the ramp from the hinge to z = 4, so the ball at z = 2 drops onto its middle.
        ramp->getComponent<BoxCollider>()->center = {0, -0.1f, 2};
        auto player = hinge->addComponent<AnimationPlayer>();
        player->addClip({"Down", 1, 1, {{"", {{0, {0, 0, 0}, {-90, 0, 0}}, {1, {0, 0, 0}, {0, 0, 0}}}}}});
        world.step(2, Time::kFixedStep);
        if (lowered) player->play("Down");
        // The lowering has to finish within these steps, because the ball is dropped right after
        // them.
        world.step(60, Time::kFixedStep);
        auto ball = test::makeBall("Ball", {0, 2, 2});
        ball->addComponent<RigidBody>();
        world.step(100, Time::kFixedStep);
        if (lowered)
            EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.03f);
        else
            EXPECT_LT(ball->transform().position().y, -5);
    }
}

}  // namespace
