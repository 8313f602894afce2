// The ferry's motion: the lagging engine thrust, the arrow keys (Left and Right through the wheel), the wheel's torque,
// levelling, the vessel model shown, and the ramps.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/piloting/ShipControl.h"
#include "game/piloting/TouchController.h"
#include "game/piloting/VesselHandling.h"
#include "game/piloting/WheelControl.h"
#include "support/World.h"

using namespace skipper;

namespace {

// The two gains differ, so a mix-up of thrust and torque shows in the expected numbers. At 1/60 s
// a frame, full key thrust adds 1000 / 60, about 16.7, and full rudder 500 / 60, about 8.3.
constexpr float kSpeed = 1000, kTSpeed = 500;

// Makes a clip one second long in which the child at path turns about x from one angle to the
// other and stays at its origin. With that length, the time a ramp takes is simply 1 / speed.
AnimationClip rampClip(const std::string& name, const std::string& path, float from, float to) {
    AnimationClip c;
    c.name = name;
    c.length = 1;
    c.tracks.push_back({path, {{0, {0, 0, 0}, {from, 0, 0}}, {1, {0, 0, 0}, {to, 0, 0}}}});
    return c;
}

// A ferry with its telegraph, wheel and three vessel models, already one frame old when a test
// gets it. Preferences go in before the ship is made, because its choice of vessel follows from
// them.
struct Ferry {
    test::World world;
    Handle<SceneObject> object;
    Handle<ShipControl> ship;
    Handle<RigidBody> body;
    Handle<EngineControl> telegraph;
    Handle<WheelControl> wheel;
    std::vector<Handle<SceneObject>> models;

    // No selection leaves the key absent, which is a different case from a stored 0. Both larger
    // vessels are owned by default, so ownership decides nothing unless a test passes its own
    // list.
    explicit Ferry(std::optional<int> selected = std::nullopt, std::vector<int> bought = {1, 2}) {
        Time::setTimeScale(1);
        if (selected) PreferenceStore::setInt("selectedhelicopter", *selected);
        for (int v : bought) PreferenceStore::setInt("helicopterbought_" + std::to_string(v), 1);
        // The ship's references and gains are filled in after addComponent, so they are set inside
        // the batch and the first frame is stepped only once it has closed.
        Engine::beginBatch();
        SceneObject::create("pivot")->addComponent<RectTransform>();
        telegraph = SceneObject::create("Telegraph")->addComponent<EngineControl>();
        SceneObject::create("TouchController")->addComponent<TouchController>();
        wheel = SceneObject::create("WHEELCONTROLLER")->addComponent<WheelControl>();
        wheel->maxAngle = 180;
        object = SceneObject::create("Ferry");
        body = object->addComponent<RigidBody>();
        body->useGravity = false;
        // The children's names must match the clip paths "Bow" and "Stern", or the clips would
        // have nothing to turn.
        for (int i = 0; i < 3; ++i) {
            auto m = SceneObject::create("Vessel" + std::to_string(i), object);
            SceneObject::create("Bow", m);
            SceneObject::create("Stern", m);
            auto anim = m->addComponent<AnimationPlayer>();
            // Each Up clip starts at the angle where its Down clip ends, and the other way round,
            // so alternate presses join without a jump. The stern's angles are the bow's with the
            // sign changed.
            anim->addClip(rampClip("FrontUp", "Bow", 10, -80));
            anim->addClip(rampClip("FrontDown", "Bow", -80, 10));
            anim->addClip(rampClip("BackUp", "Stern", -10, 80));
            anim->addClip(rampClip("BackDown", "Stern", 80, -10));
            // All models start hidden, so one found active later was shown by the ship and not by
            // this setup.
            m->setActive(false);
            models.push_back(m);
        }
        ship = object->addComponent<ShipControl>();
        ship->engine = telegraph;
        ship->speed = kSpeed;
        ship->tspeed = kTSpeed;
        ship->Ferrys = models;
        Engine::endBatch();
        // Runs one frame so that the vessel is chosen and the ramp player is set before the test
        // body looks at them.
        world.step(1, dt);
    }
    // Time scale and automatic simulation are global. A test that paused or held forces would
    // otherwise pass that state on to the next one.
    ~Ferry() {
        Time::setTimeScale(1);
        Physics::setAutoSimulation(true);
    }

    // Forces stay pending, so one frame's share can be read.
    void holdForces() { Physics::setAutoSimulation(false); }
    void frame() { world.step(1, dt); }
    void seconds(float s) { world.stepSeconds(s, dt); }
    // Declared last but set before the constructor's body runs, so the first step there can use
    // it. A test may change it afterwards to get another frame length.
    float dt = 1.0f / 60;
};

}  // namespace

TEST(ShipControl, ShowsTheSelectedVesselAndTakesItsRampPlayer) {
    struct Case {
        std::optional<int> stored;
        int shown;
        bool complains;
    };
    // Only 0 to 2 name a model. The values just outside, 3 and -1, fall back to vessel 0 and log
    // an error, while an absent key gives vessel 0 silently.
    const Case cases[] = {
        {std::nullopt, 0, false}, {0, 0, false}, {1, 1, false}, {2, 2, false}, {3, 0, true}, {-1, 0, true}};
    for (const Case& c : cases) {
        Ferry f(c.stored);
        const std::string what = c.stored ? std::to_string(*c.stored) : "absent";
        for (int i = 0; i < 3; ++i) EXPECT_EQ(f.models[i]->activeSelf(), i == c.shown) << what << " model " << i;
        // The ramp player must come from the model shown, or the ramps would move on a hidden
        // vessel.
        EXPECT_EQ(f.ship->anim, f.models[c.shown]->getComponent<AnimationPlayer>()) << what;
        EXPECT_EQ(f.ship->rb, f.body) << what;
        // The base vessel's ramps take ten times their clips; the larger vessels' are quicker.
        for (const char* clip : {"FrontUp", "FrontDown", "BackUp", "BackDown"}) {
            if (c.shown == 0) {
                EXPECT_FLOAT_EQ(f.ship->anim->speed(clip), 0.1f) << what << " " << clip;
            } else {
                EXPECT_GT(f.ship->anim->speed(clip), 0.1f) << what << " " << clip;
            }
        }
        EXPECT_EQ(f.world.countLevel(LogLevel::Error) > 0, c.complains) << what;
        if (c.complains) {
            EXPECT_TRUE(f.world.logged("\"selectedhelicopter\" holds " + what)) << what;
            EXPECT_EQ(PreferenceStore::getInt("selectedhelicopter"), *c.stored) << "the store keeps it";
        }
    }
}

// The shop stores a browsed vessel as the selection whether or not it is bought; a level is sailed
// only in a bought one: the selected one if owned, else the largest owned (vessel 0 is free).
TEST(ShipControl, SailsTheSelectedVesselOnlyIfItIsOwned) {
    struct Case {
        int selected;
        std::vector<int> bought;
        int sailed;
    };
    // Selected 2 with only 1 owned sails 1; selected 1 with only 2 owned sails 2, so the fallback
    // can be larger than the choice. The cases need an empty store each time: a purchase of 1 left
    // from the second case would change the third.
    const Case cases[] = {{2, {}, 0}, {2, {1}, 1}, {1, {2}, 2}, {2, {1, 2}, 2}, {0, {2}, 0}, {1, {1}, 1}};
    for (const Case& c : cases) {
        Ferry f(c.selected, c.bought);
        SCOPED_TRACE("selected " + std::to_string(c.selected));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(f.models[i]->activeSelf(), i == c.sailed) << "model " << i;
        EXPECT_EQ(f.ship->vessel(), c.sailed);
        EXPECT_EQ(PreferenceStore::getInt("selectedhelicopter"), c.selected) << "the selection is kept";
    }
}

// Each upgrade changes the one figure it is named for, a little and the same way at every step;
// the smallest vessel with nothing bought handles as the bay was laid out for.
TEST(VesselHandlingTest, EachUpgradeStepChangesItsFigureModestlyAndMonotonically) {
    // The array holds one upgrade level for each kind, indexed by the kind's value. Vessel 0 with
    // all levels at 0 gives factors of 1, so the plain gains apply unscaled in the motion tests.
    const VesselHandling base = VesselHandling::of(0, {0, 0, 0, 0, 0});
    EXPECT_FLOAT_EQ(base.thrust, 1);
    EXPECT_FLOAT_EQ(base.engineResponse, 1);
    EXPECT_FLOAT_EQ(base.turning, 1);
    EXPECT_FLOAT_EQ(base.crashCooldown, 2);
    EXPECT_FLOAT_EQ(base.rampSeconds, 4.5f);
    EXPECT_FLOAT_EQ(base.rampLock(), ShipControl::kRampCooldown);
    using Figure = float (*)(const VesselHandling&);
    struct Kind {
        int kind;
        Figure figure;
        float sign;  // +1 the figure grows with the level, -1 it falls
    };
    // Engine stands twice because its level raises both thrust and response. Ramps has sign -1,
    // since its upgrade shortens the time.
    const Kind kinds[] = {{VesselHandling::Engine, [](const VesselHandling& h) { return h.thrust; }, 1},
                          {VesselHandling::Engine, [](const VesselHandling& h) { return h.engineResponse; }, 1},
                          {VesselHandling::Rudder, [](const VesselHandling& h) { return h.turning; }, 1},
                          {VesselHandling::Hull, [](const VesselHandling& h) { return h.crashCooldown; }, 1},
                          {VesselHandling::Ramps, [](const VesselHandling& h) { return h.rampSeconds; }, -1},
                          {VesselHandling::Fenders, [](const VesselHandling& h) { return h.gentleLanding; }, 1}};
    for (int vessel = 0; vessel < 3; ++vessel)
        for (const Kind& k : kinds) {
            SCOPED_TRACE("vessel " + std::to_string(vessel) + " kind " + std::to_string(k.kind));
            std::array<int, 5> levels{};
            float last = k.figure(VesselHandling::of(vessel, levels));
            const float first = last;
            // Only this kind's level rises, with the rest at 0, so a change in the figure can come
            // from nothing else.
            for (int level = 1; level <= 4; ++level) {
                levels[size_t(k.kind)] = level;
                const float now = k.figure(VesselHandling::of(vessel, levels));
                // The sign turns a wanted fall into a positive number: 0.3 s less ramp time times
                // -1 gives 0.3. A step that changes nothing fails too.
                EXPECT_GT((now - last) * k.sign, 0) << "level " << level;
                last = now;
            }
            // For vessel 0 this keeps thrust below 1.45 and ramp time above 4.5 * 0.55 = 2.475 s
            // at level 4.
            EXPECT_LT(std::fabs(last - first) / first, 0.45f) << "four steps stay modest";
            // The other kinds leave this figure alone.
            std::array<int, 5> others{4, 4, 4, 4, 4};
            others[size_t(k.kind)] = 0;
            EXPECT_FLOAT_EQ(k.figure(VesselHandling::of(vessel, others)), first);
        }
    // The larger vessels differ in the same figures, each no worse than the one below it.
    for (int vessel = 1; vessel < 3; ++vessel)
        for (const Kind& k : kinds)
            EXPECT_GE(
                (k.figure(VesselHandling::of(vessel, {})) - k.figure(VesselHandling::of(vessel - 1, {}))) * k.sign, 0);
}

// The level closes a tenth of its gap to the order per second, so the share reached after t
// seconds is 1 - e^(-t / 10): 0.095 after 1 s and 0.632 after 10 s. Full ahead is an order of 0.6,
// hence the division.
TEST(ShipControl, EngineOrderIsFollowedWithATenSecondLag) {
    Ferry f;
    f.telegraph->FullA();
    f.seconds(1);
    EXPECT_NEAR(f.ship->engineLevel() / 0.6f, 0.095f, 0.002f) << "about 9.5 % of the gap each second";
    f.seconds(9);
    EXPECT_NEAR(f.ship->engineLevel() / 0.6f, 0.632f, 0.005f) << "about 63 % after 10 s";

    // Each frame's thrust is the lagged order times speed times the frame time, along the bow.
    f.holdForces();
    // A yaw of 90 degrees points the bow along +x, so thrust wrongly applied along the world's z
    // would show.
    f.object->transform().setEulerAngles({0, 90, 0});
    const float before = f.ship->engineLevel();
    const glm::vec3 pending = f.body->pendingForce();  // last frame's, not yet stepped
    f.frame();
    // One step worked by hand: from about 0.379 the gap is 0.221, and 0.221 * 0.1 / 60 adds about
    // 0.00037. The force below is compared with this new level, not the one before the step.
    const float level = before + (0.6f - before) * 0.1f * f.dt;
    EXPECT_NEAR(f.ship->engineLevel(), level, 1e-6);
    EXPECT_NEAR(f.body->pendingForce().x - pending.x, level * kSpeed * f.dt, 1e-3);
    EXPECT_NEAR(f.body->pendingForce().z - pending.z, 0, 1e-3);
}

TEST(ShipControl, ReversalPassesGraduallyThroughZero) {
    Ferry f;
    f.telegraph->FullA();
    f.seconds(20);
    f.telegraph->FullR();
    float last = f.ship->engineLevel();
    int crossings = 0;
    for (int i = 0; i < 60 * 30; ++i) {
        f.frame();
        float now = f.ship->engineLevel();
        // The lag moves the level by a tenth of the gap per second. The bound allows a gap of 1.2,
        // from 0.6 to -0.6, and a rate slightly above that, so a jump to the new order fails.
        EXPECT_LE(std::fabs(now - last), 0.12f * 1.2f * f.dt) << "frame " << i;
        // Adds 1 when the sign differs from the last frame's; exactly zero counts as not positive.
        // One crossing in total means the level does not flutter around zero.
        crossings += (last > 0) != (now > 0);
        last = now;
    }
    EXPECT_EQ(crossings, 1);
    EXPECT_LT(last, -0.4f);
    f.telegraph->STOP();
    f.seconds(10);
    // Ten seconds is one time constant, so e^-1 = 0.368 of the level remains. Both values are
    // negative here, which makes the ratio positive.
    EXPECT_NEAR(f.ship->engineLevel() / last, 0.368f, 0.01f) << "stop decays with the same lag";
}

TEST(ShipControl, UpAndDownPushAlwaysAndLeaveTheEngineAlone) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        float thrust;  // times speed * dt, along the bow
    };
    const Case cases[] = {
        {"ahead at rest", {Key::Up}, 1},
        {"astern is two thirds", {Key::Down}, -1 / 1.5f},
        {"both thrust keys: ahead", {Key::Up, Key::Down}, 1},
    };
    for (const Case& c : cases) {
        Ferry f;
        // The telegraph has no order, so all the force that gathers in the single frame comes from
        // the keys. Down gives -1000 / 1.5 / 60, about -11.1.
        f.holdForces();
        for (Key k : c.keys) f.world.input().keyDown(k);
        f.frame();
        EXPECT_NEAR(f.body->pendingTorque().y, 0, 1e-4) << c.what;
        EXPECT_NEAR(f.body->pendingForce().z, c.thrust * kSpeed * f.dt, 1e-4) << c.what;
        EXPECT_EQ(f.ship->engineLevel(), 0) << c.what << ": the keys leave the engine alone";
    }
}

// Left and Right turn the wheel itself, at any speed: its picture shows them, and the torque is
// the wheel's at the angle they gave it. Let go, the wheel comes back as after a finger.
TEST(ShipControl, NewcomerArrowKeysTurnTheWheelAndSteerAsItDoes) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        glm::vec3 velocity;
        int frames;
        float angle;  // the wheel's, after the frames
    };
    // The expected angle is the turn rate times the time held: 30 frames are 0.5 s and 6 are 0.1
    // s. The 240 frames, 4 s, run into the fixture's maxAngle of 180.
    const Case cases[] = {
        {"left at rest", {Key::Left}, {0, 0, 0}, 30, -WheelControl::kKeyTurnRate * 0.5f},
        {"right under way", {Key::Right}, {0, 0, 15}, 30, WheelControl::kKeyTurnRate * 0.5f},
        {"held long: the wheel's limit", {Key::Right}, {0, 0, 5}, 240, 180},
        {"both: left", {Key::Left, Key::Right}, {0, 0, 0}, 6, -WheelControl::kKeyTurnRate * 0.1f},
        {"ahead while turning", {Key::Up, Key::Right}, {0, 0, 15}, 6, WheelControl::kKeyTurnRate * 0.1f},
    };
    for (const Case& c : cases) {
        Ferry f;
        f.holdForces();
        for (Key k : c.keys) f.world.input().keyDown(k);
        for (int i = 0; i < c.frames - 1; ++i) f.frame();
        // The velocity is set just before the measured frame, to show that the wheel's torque does
        // not depend on the ferry's speed.
        f.body->setVelocity(c.velocity);
        // Held torque adds up over the frames, so only the difference across the last one is that
        // frame's share. It must match the angle the wheel has after turning in that same frame.
        const float before = f.body->pendingTorque().y;
        f.frame();
        EXPECT_NEAR(f.wheel->angle, c.angle, 0.05f) << c.what;
        EXPECT_NEAR(f.body->pendingTorque().y - before, f.dt * kTSpeed * ShipControl::WheelFactor(f.wheel->angle), 1e-3)
            << c.what << ": the wheel's torque at the wheel's angle";
        for (Key k : c.keys) f.world.input().keyUp(k);
        // The wheel needs its keys released before it can return. From 180 degrees it must be
        // within 1.8 after 2 s.
        f.seconds(2);
        EXPECT_LT(std::fabs(f.wheel->angle), std::fabs(c.angle) * 0.01f) << c.what << ": back to the centre";
    }
}

TEST(ShipControl, KeyThrustFollowsTheBow) {
    Ferry f;
    f.holdForces();
    // Turned the other way from the engine test, so the bow points along -x and the key's thrust
    // must be negative there.
    f.object->transform().setEulerAngles({0, -90, 0});
    f.world.input().keyDown(Key::Up);
    f.frame();
    EXPECT_NEAR(f.body->pendingForce().x, -kSpeed * f.dt, 1e-3);
    EXPECT_NEAR(f.body->pendingForce().z, 0, 1e-3);
}

TEST(ShipControl, WheelTurnsItAtRestSymmetricallyUpToFullRudder) {
    struct Case {
        float angle, factor;
    };
    // The factor is angle / 90, held between -1 and 1: 45 gives 0.5, and 135 gives no more than 90
    // does. At 45 the frame's torque is 500 / 60 * 0.5, about 4.2.
    const Case cases[] = {{-180, -1}, {-135, -1}, {-90, -1}, {-45, -0.5f}, {0, 0},
                          {45, 0.5f}, {90, 1},    {135, 1},  {180, 1}};
    for (const Case& c : cases) {
        Ferry f;
        f.wheel->owner().setActive(false);  // as at the berth: the ferry still reads its last angle
        f.wheel->angle = c.angle;
        f.holdForces();
        f.frame();
        EXPECT_NEAR(f.body->pendingTorque().y, f.dt * kTSpeed * c.factor, 1e-4) << c.angle;
    }
}

TEST(ShipControl, PausedFramesAddNothingButStillLevelTheHull) {
    Ferry f;
    f.telegraph->FullA();
    f.seconds(2);
    // Starts the ramp lock, so there is a running timer that the pause has to stop.
    f.ship->RumpChangeFront();
    f.frame();
    f.holdForces();
    f.wheel->owner().setActive(false);
    f.wheel->angle = 90;
    f.world.input().keyDown(Key::Up);
    f.world.input().keyDown(Key::Left);
    f.body->setVelocity({0, 0, 20});
    // One unpaused frame with thrust, wheel and keys all acting. The values read after it are the
    // baseline, and any paused frame that added its share would move them.
    f.frame();
    const glm::vec3 force = f.body->pendingForce(), torque = f.body->pendingTorque();
    const float level = f.ship->engineLevel(), timer = f.ship->TimerBackRump;

    Time::setTimeScale(0);
    // Tilted after the pause began, so only the paused frames can have levelled it. Pitch and roll
    // go to 0 while the heading of 30 stays.
    f.object->transform().setEulerAngles({10, 30, 5});
    f.world.step(20, f.dt);
    EXPECT_EQ(f.body->pendingForce(), force);
    EXPECT_EQ(f.body->pendingTorque(), torque);
    EXPECT_EQ(f.ship->engineLevel(), level);
    EXPECT_EQ(f.ship->TimerBackRump, timer);
    glm::vec3 e = f.object->transform().eulerAngles();
    EXPECT_NEAR(std::fmod(e.x + 360, 360.0f), 0, 1e-3);
    EXPECT_NEAR(std::fmod(e.z + 360, 360.0f), 0, 1e-3);
    EXPECT_NEAR(e.y, 30, 1e-3);
}

TEST(ShipControl, HullIsLevelledEveryFrame) {
    Ferry f;
    f.object->transform().setEulerAngles({-7, 200, 12});
    f.frame();
    glm::vec3 e = f.object->transform().eulerAngles();
    // The remainder makes an angle read back as 360 count as 0.
    EXPECT_NEAR(std::fmod(e.x + 360, 360.0f), 0, 1e-3);
    EXPECT_NEAR(std::fmod(e.z + 360, 360.0f), 0, 1e-3);
    EXPECT_NEAR(e.y, 200, 1e-3);
}

TEST(ShipControl, RampTogglesShareAFiveSecondLock) {
    struct Press {
        float at;    // seconds after the first
        bool front;  // else back
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
        std::vector<std::string> logged;
        bool frontUp, backUp;
        const char* playing;
        float lock;  // seconds left at the end
    };
    // A taken press sets the lock to 5 s, and an ignored one neither plays a clip nor renews it.
    // Front at 0 and back at 3 leaves 2 s; back at 5 finds the lock at 0, is taken and sets it to
    // 5 again.
    const Case cases[] = {
        {"back 3 s after front is ignored",
         {{0, true}, {3, false}},
         {"playThisFrontDownSheeeet"},
         true,
         false,
         "FrontDown",
         2},
        {"back 5 s after front is taken",
         {{0, true}, {5, false}},
         {"playThisFrontDownSheeeet", "playThisBackDownSheeeet"},
         true,
         true,
         "BackDown",
         5},
        {"two fronts 6 s apart",
         {{0, true}, {6, true}},
         {"playThisFrontDownSheeeet", "playThisFrontUpSheeeet"},
         false,
         false,
         "FrontUp",
         5},
        {"two fronts 4 s apart", {{0, true}, {4, true}}, {"playThisFrontDownSheeeet"}, true, false, "FrontDown", 1},
        {"back, back, back",
         {{0, false}, {5, false}, {10, false}},
         {"playThisBackDownSheeeet", "playThisBackUpSheeeet", "playThisBackDownSheeeet"},
         false,
         true,
         "BackDown",
         5},
    };
    for (const Case& c : cases) {
        Ferry f;
        f.dt = 1.0f / 16;  // exact in binary, so 5 s of frames bring the lock to exactly 0
        float now = 0;
        for (const Press& p : c.presses) {
            // Steps from the last press to this one: 3 s at 1/16 s are 48 frames. Adding 0.5
            // rounds to the nearest count instead of cutting off.
            f.world.step(int((p.at - now) / f.dt + 0.5f), f.dt);
            now = p.at;
            // The presses go through the registry by operation name, so this also covers that both
            // toggles are registered under these names.
            const OperationInfo* op =
                TypeRegistry::find("ShipControl")->findOperation(p.front ? "RumpChangeFront" : "RumpChangeBack");
            ASSERT_NE(op, nullptr);
            op->invoke(*f.ship, {});
        }
        std::vector<std::string> got;
        for (auto& l : f.world.log())
            if (l.text.starts_with("playThis")) got.push_back(l.text);
        EXPECT_EQ(got, c.logged) << c.what;
        // A first front press plays FrontDown and leaves this flag true; the second plays FrontUp
        // and clears it.
        EXPECT_EQ(f.ship->FrontRumpIsUp, c.frontUp) << c.what;
        EXPECT_EQ(f.ship->BackRumpIsUp, c.backUp) << c.what;
        EXPECT_EQ(f.ship->anim->playingClip(), c.playing) << c.what;
        // Front presses set this timer too: it is the one lock both ramps share.
        EXPECT_FLOAT_EQ(f.ship->TimerBackRump, c.lock) << c.what;
    }
}

TEST(ShipControl, RampMovesForTenTimesItsClipLength) {
    Ferry f;
    auto bow = f.models[0]->findChild("Bow");
    f.ship->RumpChangeFront();
    f.seconds(5);
    // The angle is read in the range 0 to 360, so -35 appears as 325. At 9 degrees a second, the
    // tolerance of 0.5 is worth about three frames.
    EXPECT_NEAR(bow->transform().localEulerAngles().x, 325, 0.5f) << "halfway from -80 to 10";
    // At 9.9 s the clip must still play and at 10.1 s it must have stopped, which brackets the 10
    // s that one second takes at speed 0.1. The ramp then rests at the clip's last angle.
    f.seconds(4.9f);
    EXPECT_TRUE(f.ship->anim->isPlaying("FrontDown"));
    f.seconds(0.2f);
    EXPECT_FALSE(f.ship->anim->isPlaying());
    EXPECT_NEAR(bow->transform().localEulerAngles().x, 10, 0.01f);
}
