// The ferry and controls scene parts together: what they hold, how the ferry handles with the
// chosen values, and a headless run of the game binary playing an input script.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "PilotingScene.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/InputScript.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "game/piloting/ShipControl.h"
#include "game/piloting/TouchController.h"
#include "game/piloting/WheelControl.h"
#include "support/World.h"

using namespace skipper;

namespace {

// Plays an input script as the game's runtime does: one advance before every frame.
void play(test::World& world, const std::string& text) {
    InputScript script = InputScript::fromText(text, "piloting script");
    // The script counts time in frames of a sixtieth of a second.
    InputScript::Context ctx{world.input(), 1.0f / 60};
    for (;;) {
        script.advance(ctx);
        // Checked between advance and step, so no extra frame runs once the script is done.
        if (script.finished()) break;
        world.step();
    }
}

struct Level {
    test::World world;
    Handle<SceneObject> ferry;
    Handle<ShipControl> ship;
    Handle<RigidBody> body;
    Handle<WheelControl> wheel;

    // The preferences are written before the scene loads, because its components read them as they
    // start. The step then runs those starts, so the handles and the wheel's rectangle are ready
    // when the constructor returns.
    explicit Level(int vessel = 0) {
        PreferenceStore::setInt("selectedhelicopter", vessel);
        PreferenceStore::setInt("helicopterbought_" + std::to_string(vessel), 1);  // only a bought vessel sails
        PreferenceStore::setInt("levelCurrent", 1);  // the berth watch starts at a level's berth
        piloting_test::loadPilotingScene();
        world.step();
        ferry = Scene::find("Ferry");
        ship = ferry->getComponent<ShipControl>();
        body = ferry->getComponent<RigidBody>();
        wheel = Scene::find("WHEELCONTROLLER")->getComponent<WheelControl>();
    }
    float heading() const {
        // Turns 0 to 360 into -180 to 180, so 350 becomes -10. A slight turn to port then stays
        // near 0 and differences between two readings stay small.
        float h = ferry->transform().eulerAngles().y;
        return h > 180 ? h - 360 : h;
    }
    // Engine coordinates of a point of the wheel, given from its centre in top-left coordinates.
    glm::vec2 onWheel(glm::vec2 offset) const {
        const Rect& r = wheel->ControlRect;
        glm::vec2 p{r.x + r.width / 2 + offset.x, r.y + r.height / 2 + offset.y};
        // Flips the y axis: on a screen 720 high, 500 from the top is 220 in engine coordinates.
        return {p.x, float(Screen::height()) - p.y};
    }
};

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(PilotingScene, HoldsTheFerryItsModelsAndTheControls) {
    test::World world;
    // No step follows, so the checks see the scene as loaded, before the ship's start switches on
    // the chosen model.
    piloting_test::loadPilotingScene();
    auto ferry = Scene::find("Ferry");
    auto ship = ferry->getComponent<ShipControl>();
    ASSERT_TRUE(ship);
    ASSERT_TRUE(ferry->getComponent<RigidBody>());
    // An assertion that stops the test, since the loop below would pass without a single check on
    // an empty list.
    ASSERT_EQ(ship->Ferrys.size(), 3u);
    for (auto& model : ship->Ferrys) {
        EXPECT_FALSE(model->activeSelf()) << model->name() << " is switched off in the scene";
        EXPECT_EQ(model->parent(), ferry);
        auto anim = model->getComponent<AnimationPlayer>();
        ASSERT_TRUE(anim) << model->name();
        for (const char* clip : {"FrontUp", "FrontDown", "BackUp", "BackDown"}) {
            ASSERT_TRUE(anim->hasClip(clip)) << model->name() << " " << clip;
            // Slowed to a tenth, a movement ends before the shared lock lets the other ramp go.
            EXPECT_LE(anim->clip(clip).length * 10, ShipControl::kRampCooldown) << model->name() << " " << clip;
        }
        for (const char* hinge : {"BowHinge", "SternHinge"}) {
            auto h = model->findChild(hinge);
            ASSERT_TRUE(h) << model->name() << " " << hinge;
            // Other tests reach the ramp as the hinge's first child, so there has to be exactly
            // one.
            ASSERT_EQ(h->children().size(), 1u);
            EXPECT_TRUE(h->children()[0]->getComponent<BoxCollider>()) << model->name() << " " << hinge;
        }
    }
    EXPECT_TRUE(Scene::findObjectOfType<TouchController>());
    auto pivot = Scene::find("pivot");
    ASSERT_TRUE(pivot->getComponent<RectTransform>());
    EXPECT_TRUE(pivot->getComponent<RectTransform>()->canvas());

    // Seven telegraph buttons and two ramp buttons, each bound to its operation.
    std::set<std::string> telegraph, ramps;
    // Collects the operations bound to the right component and the right object. A button aimed at
    // another object is left out and so shows up as a missing name; two buttons with the same
    // operation count once.
    for (auto& button : Scene::findObjectsOfType<Button>())
        for (auto& call : button->onClick.calls) {
            if (call.component == "EngineControl" && call.target == Scene::find("Telegraph"))
                telegraph.insert(call.operation);
            if (call.component == "ShipControl" && call.target == ferry) ramps.insert(call.operation);
        }
    EXPECT_EQ(telegraph, (std::set<std::string>{"FullA", "HalfA", "SlowA", "STOP", "SlowR", "HalfR", "FullR"}));
    EXPECT_EQ(ramps, (std::set<std::string>{"RumpChangeFront", "RumpChangeBack"}));
    // The ship must hold the very telegraph that the buttons press, or orders would move the lever
    // without reaching the ship.
    EXPECT_EQ(ship->engine, Scene::find("Telegraph")->getComponent<EngineControl>());
}

TEST(PilotingScene, WheelIsLowerLeftAndNoButtonCoversIt) {
    Level level;
    const Rect& r = level.wheel->ControlRect;
    EXPECT_LT(r.x, 1);
    // The rectangle is in top-left coordinates, so y plus height is its lower edge, raised from
    // the screen's bottom by the padding's share of the height.
    EXPECT_NEAR(r.y + r.height, Screen::height() * (1 - level.wheel->BottomPadding), 1e-2);
    // Offsets are shares of the wheel's width: the centre and three corners, at 0.4 to stay within
    // the half width.
    for (glm::vec2 offset : {glm::vec2(0, 0), glm::vec2(-0.4f, -0.4f), glm::vec2(0.4f, 0.4f), glm::vec2(0.4f, -0.4f)}) {
        glm::vec2 p = level.onWheel(offset * r.width);
        EXPECT_FALSE(CanvasSystem::instance().hitTest(p))
            << "a UI element lies over the wheel at " << p.x << "," << p.y;
    }
    ASSERT_EQ(TouchController::Instance->registered().size(), 1u);
    EXPECT_EQ(TouchController::Instance->registered()[0], level.wheel);
}

TEST(PilotingScene, TelegraphButtonsSetTheOrderAndTurnTheLever) {
    Level level;
    auto lever = Scene::find("pivot")->getComponent<RectTransform>();
    // The sequence crosses zero both ways and ends on an order other than stop, so a lever that
    // only moves one way would fail.
    const std::pair<const char*, float> presses[] = {
        {"BtnFullA", 120}, {"BtnSlowR", -60}, {"BtnSTOP", 0}, {"BtnHalfA", 90}};
    for (auto [button, angle] : presses) {
        // The click needs frames to be handled, and the lever's rotation follows the order in a
        // later step.
        play(level.world, std::string("click ") + button + "\nframes 2\n");
        EXPECT_EQ(level.ship->engine->leverAngle(), angle) << button;
        EXPECT_EQ(lever->rotation, angle) << button;
    }
}

TEST(PilotingScene, FullAheadCruisesWellAboveTwelveWithinHalfAMinute) {
    Level level;
    play(level.world, "click BtnFullA\nframes 2\n");
    // Stays -1 until the speed first passes 12. The test for more than 0 below is needed because
    // -1 would pass the upper limit of 20.
    float crossed = -1;
    for (int s = 1; s <= 30; ++s) {
        level.world.stepSeconds(1);
        if (crossed < 0 && level.body->speed() > 12.0f) crossed = float(s);
    }
    EXPECT_GT(crossed, 0);
    EXPECT_LE(crossed, 20) << "past 12 well inside half a minute";
    EXPECT_GT(level.body->speed(), 15);
    EXPECT_LT(level.body->speed(), 25);
    const glm::vec3 v = level.body->velocity();
    // Compares the forward part with the whole speed: at least 99 percent of it must point along
    // z, so sideways drift fails.
    EXPECT_GT(v.z, 0.99f * glm::length(v)) << "straight ahead along the bow";
    EXPECT_NEAR(level.ferry->transform().position().y, 0, 1e-3) << "it floats at its line";
    EXPECT_NEAR(level.heading(), 0, 0.01f);
}

TEST(PilotingScene, StopAndAsternBringItToRest) {
    for (const char* order : {"BtnSTOP", "BtnFullR", "BtnHalfR"}) {
        Level level;
        play(level.world, "click BtnFullA\nframes 2\n");
        // Gives the ferry time to reach its cruising speed before the second order.
        level.world.stepSeconds(40);
        play(level.world, std::string("click ") + order + "\nframes 2\n");
        float rest = -1;
        for (int s = 1; s <= 90 && rest < 0; ++s) {
            level.world.stepSeconds(1);
            // Uses the signed forward speed and not its length, so a ferry already moving astern
            // counts as having come to rest.
            if (level.body->velocity().z < 0.5f) rest = float(s);
        }
        EXPECT_GT(rest, 0) << order;
        // With the engine stopped the ferry coasts and may take 60 seconds; with the engine astern
        // it has to manage in 25.
        EXPECT_LE(rest, std::string(order) == "BtnSTOP" ? 60 : 25) << order;
    }
}

TEST(PilotingScene, WheelTurnsEveryVesselToStarboardAtABelievableRate) {
    for (int vessel = 0; vessel < 3; ++vessel) {
        Level level(vessel);
        ASSERT_TRUE(level.ship->Ferrys[size_t(vessel)]->activeSelf());
        // Hold the wheel a quarter turn clockwise: finger above the centre, moved right.
        glm::vec2 at = level.onWheel({-60, -60});
        level.world.input().touchDown(1, at);
        // The wheel has to own the finger before the first move, or part of the drag would be
        // lost.
        level.world.step(2);
        // Nine moves of 10 pixels take the finger from 60 left of the centre to 30 right of it,
        // always 60 above; the wheel must then read 90.
        for (int i = 0; i < 9; ++i) {
            at.x += 10;
            level.world.input().touchMove(1, at);
            level.world.step();
        }
        ASSERT_NEAR(level.wheel->angle, 90, 1e-3);
        // Lets the turn settle first, so the start of the swing does not lower the average.
        level.world.stepSeconds(10);
        const float h0 = level.heading();
        level.world.stepSeconds(5);
        // Average over five seconds: a change of 20 degrees gives 4. At under 6 degrees a second
        // the heading stays below 90 after these 15 seconds, far from the jump at 180.
        const float rate = (level.heading() - h0) / 5;
        EXPECT_GT(rate, 2) << "vessel " << vessel << ", degrees per second at full wheel";
        EXPECT_LT(rate, 6) << "vessel " << vessel << ", degrees per second at full wheel";
        level.world.input().touchUp(1, at);
        // After release the wheel must return by itself to within 5 degrees of centre.
        level.world.stepSeconds(1);
        EXPECT_LT(std::fabs(level.wheel->angle), 5) << "vessel " << vessel;
    }
}

TEST(PilotingScene, RampButtonsMoveTheRampsUnderOneLock) {
    Level level;
    auto model = level.ship->Ferrys[0];
    auto bowRamp = model->findChild("BowHinge")->children()[0];
    // Taken before the click, as the height the lowered ramp is compared with.
    const float raised = bowRamp->transform().position().y;
    // The second button comes about two seconds after the first, while the lock still holds, so
    // its press must be dropped and not queued.
    play(level.world, "click BtnRampFront\nframes 2\nseconds 2\nclick BtnRampBack\nframes 2\n");
    EXPECT_EQ(level.world.countLogged("playThisFrontDownSheeeet"), 1);
    EXPECT_EQ(level.world.countLogged("playThisBack"), 0) << "locked";
    // With the two seconds above this outlasts the lock, and the bow ramp has finished its
    // movement.
    level.world.stepSeconds(3);
    EXPECT_LT(bowRamp->transform().position().y, raised - 2) << "lowered";
    play(level.world, "click BtnRampBack\nframes 2\n");
    EXPECT_EQ(level.world.countLogged("playThisBackDownSheeeet"), 1);
    EXPECT_EQ(level.world.countLevel(LogLevel::Error), 0);
}

// The game binary plays a script headless: full ahead, then a few turns of the wheel. The same
// script run here through the engine shows the ferry moved ahead and turned to starboard.
TEST(PilotingScene, HeadlessScriptSailsAheadAndTurnsToStarboard) {
    test::World world;
    const auto dir = world.dir();
    const auto scene = piloting_test::partsScene(), script = dir / "sail.txt", log = dir / "run.log";
    // The wheel is 273.6 pixels high from 28.8 above the bottom: a finger above its centre,
    // dragged right, turns it clockwise.
    const std::string text =
        "frames 2\n"
        "call Telegraph EngineControl FullA\n"
        "seconds 20\n"
        "drag 40 245 160 0\n"
        "drag 40 245 160 0\n"
        "drag 40 245 160 0\n"
        "drag 40 245 160 0\n"
        "seconds 5\n";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the binary reads it.
    std::ofstream(script) << text;
    // The binary gets a preference file of its own, apart from the one this process uses.
    const std::string cmd = std::string(SKIPPER_BINARY) + " --headless --level 1 --scene-file " + scene.string() +
                            " --script " + script.string() + " --prefs " + (dir / "binary-prefs.sqlite3").string() +
                            " --log-file " + log.string() + " >" + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    // The exit code means something only if the process ended normally and was not killed by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status)) << cmd;
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(dir / "out.txt");
    const std::string lines = readFile(log);
    EXPECT_EQ(lines.find("error: "), std::string::npos) << lines;
    EXPECT_EQ(lines.find("exception: "), std::string::npos) << lines;

    // Matches the level 1 passed to the binary, so both runs sail under the same setting.
    PreferenceStore::setInt("levelCurrent", 1);
    SceneManager::loadNow("piloting", SceneFile::prepareFile(scene));
    auto ferry = Scene::find("Ferry");
    play(world, text);
    EXPECT_EQ(world.countLevel(LogLevel::Error), 0);
    const glm::vec3 p = ferry->transform().position();
    // Read as the raw 0 to 360 angle: a turn to port by 10 degrees gives 350 and fails the upper
    // limit of 90.
    float heading = ferry->transform().eulerAngles().y;
    EXPECT_GT(p.z, 50) << "moved ahead";
    EXPECT_GT(heading, 1) << "turned to starboard";
    EXPECT_LT(heading, 90);
    EXPECT_GT(p.x, 0) << "and is heading off to starboard";
}
