// The wheel in a real window, driven through SDL's own event queue as a player's mouse, finger and
// keys drive it: the mouse turns it exactly as a finger does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "PilotingScene.h"
#include "engine/app/RuntimeOptions.h"
#include "engine/app/SdlEventInjector.h"
#include "engine/app/WindowPlatform.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/piloting/WheelControl.h"

using namespace skipper;

namespace {

class NewcomerWheelInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Engine::reset();
        Input::reset();
        Application::resetQuit();
        Time::setTimeScale(1);
        PreferenceStore::openInMemory();
        PreferenceStore::setInt("levelCurrent", 1);
        RuntimeOptions o;
        o.windowWidth = 1280;
        o.windowHeight = 720;
        o.vsync = false;
        try {
            platform_ = std::make_unique<WindowPlatform>(o, true);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no window here: " << e.what();
        }
        inject_ = std::make_unique<SdlEventInjector>(platform_->window());
        // The whole level, as a player meets it, for the mouse; the ferry's parts do for the keys.
        if (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("Mouse") !=
            std::string::npos)
            SceneManager::loadNow("Game");
        else
            piloting_test::loadPilotingScene();
        frames(2);
        wheel_ = Scene::find("WHEELCONTROLLER")->getComponent<WheelControl>();
    }
    void TearDown() override {
        Engine::reset();
        inject_.reset();
        platform_.reset();
        PreferenceStore::close();
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(platform_->pumpEvents());
            Engine::frame(1.0f / 60.0f);
        }
    }
    // A point of the wheel in window coordinates (top-left, as SDL gives the mouse), from its centre.
    glm::ivec2 onWheel(glm::vec2 offset) const {
        const Rect& r = wheel_->ControlRect;
        return {int(r.x + r.width / 2 + offset.x), int(r.y + r.height / 2 + offset.y)};
    }

    std::unique_ptr<WindowPlatform> platform_;
    std::unique_ptr<SdlEventInjector> inject_;
    Handle<WheelControl> wheel_;
};

}  // namespace

// Pressed above the centre and dragged right in steps (slowly, then quickly, then on along the rim):
// the mouse and a finger given the same path leave the wheel at the same angle.
TEST_F(NewcomerWheelInWindow, TheMouseTurnsItExactlyAsAFingerDoes) {
    struct Step {
        glm::vec2 offset;  // from the wheel's centre, window pixels
        int frames;
    };
    const Step path[] = {{{-40, -60}, 1}, {{-35, -60}, 3}, {{-30, -60}, 1}, {{0, -62}, 1},
                         {{30, -55}, 2},  {{55, -30}, 1},  {{62, 0}, 1}};
    float angles[2] = {0, 0};
    for (int pass = 0; pass < 2; ++pass) {
        const bool mouse = pass == 0;
        auto put = [&](const char* what, glm::vec2 offset) {
            const glm::ivec2 p = onWheel(offset);
            if (mouse) {
                if (std::string(what) == "down") {
                    inject_->mouseMove(p.x, p.y);
                    inject_->mouseButton(true, p.x, p.y);
                } else if (std::string(what) == "move") {
                    inject_->mouseMove(p.x, p.y);
                } else {
                    inject_->mouseButton(false, p.x, p.y);
                }
            } else {
                inject_->finger(what, 77, float(p.x) / float(Screen::width()), float(p.y) / float(Screen::height()));
            }
        };
        put("down", path[0].offset);
        frames(path[0].frames);
        for (size_t i = 1; i < std::size(path); ++i) {
            put("move", path[i].offset);
            frames(path[i].frames);
        }
        angles[pass] = wheel_->angle;
        EXPECT_GT(wheel_->angle, 60) << (mouse ? "mouse" : "finger") << ": dragged clockwise over the top";
        put("up", path[std::size(path) - 1].offset);
        frames(60);
        EXPECT_LT(std::fabs(wheel_->angle), angles[pass] * 0.2f) << "let go, it comes back";
    }
    EXPECT_NEAR(angles[0], angles[1], 0.01f) << "the mouse and the finger turn it alike";
}

// The arrow keys turn the same wheel, through the window's keyboard.
TEST_F(NewcomerWheelInWindow, TheArrowKeysTurnItsPicture) {
    inject_->key("Left", true);
    frames(30);
    EXPECT_NEAR(wheel_->angle, -WheelControl::kKeyTurnRate * 0.5f, 3);
    inject_->key("Left", false);
    inject_->key("Right", true);
    frames(60);
    EXPECT_GT(wheel_->angle, 30);
    inject_->key("Right", false);
    frames(150);
    EXPECT_NEAR(wheel_->angle, 0, 1);
}
