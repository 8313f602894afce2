// The level scene as shipped: the overview in its corner (clear of the controls, at a quarter of
// the screen's resolution), its view button, and levels whose look changes nothing of the crossing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cameras/SmoothFollowC.h"
#include "game/piloting/EngineControl.h"
#include "game/piloting/WheelControl.h"
#include "game/presentation/CanvasCamera.h"
#include "game/vocabulary/ProgressKeys.h"
#include "support/Tap.h"
#include "support/World.h"

using namespace skipper;

namespace {

// In pixels from the bottom-left, shown now or not; the wheel, drawn by the immediate-mode pass, by
// its touch area.
Rect screenRectOf(const std::string& name) {
    SceneObject* o = nullptr;
    for (SceneObject* candidate : Scene::objects())
        if (candidate->name() == name && !o) o = candidate;
    EXPECT_TRUE(o) << name;
    if (!o) return {};
    if (auto* wheel = o->findComponent<WheelControl>()) {
        const Rect r = wheel->ControlRect;  // top-left origin
        return {r.x, float(skipper::Screen::height()) - r.y - r.height, r.width, r.height};
    }
    return o->getComponent<RectTransform>()->screenRect();
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The shipped level scene, whatever another test of this run registered under its name.
void loadLevel() {
    SceneManager::loadNow("Game",
                          SceneFile::prepareFile(std::filesystem::path(SKIPPER_SOURCE_DIR) / "scenes/Game.json"));
}

}  // namespace

TEST(OverviewScene, CornerViewKeepsClearOfTheControlsOnDesktopAndPhone) {
    struct Screen {
        int w, h;
        float dpi;
        int imageW, imageH;
    };
    for (Screen s : {Screen{1280, 720, 0, 320, 180}, Screen{2400, 1080, 400, 600, 270}}) {
        test::World world;
        skipper::Screen::set(s.w, s.h, s.dpi);
        PreferenceStore::setInt(ProgressKeys::kLevelCurrent, 1);
        loadLevel();
        world.step();
        const Rect corner = screenRectOf("OverviewFrame");
        const Rect button = screenRectOf("BtnCamera"), mapButton = screenRectOf("BtnMap");
        // The ferry's controls, the counters and hints, and the car's pedals and wheel.
        for (const char* control :
             {"Telegraph", "WHEELCONTROLLER", "BtnRampFront", "BtnRampBack", "BtnPause", "CrashBack", "CrushCarBack",
              "Accur", "StopTimerText", "Gaz", "Brake", "Wheel", "HintPanel"}) {
            EXPECT_FALSE(overlap(corner, screenRectOf(control))) << control << " at " << s.w << "x" << s.h;
            EXPECT_FALSE(overlap(button, screenRectOf(control))) << control << " at " << s.w << "x" << s.h;
            EXPECT_FALSE(overlap(mapButton, screenRectOf(control))) << control << " at " << s.w << "x" << s.h;
        }
        EXPECT_FALSE(overlap(button, mapButton));
        EXPECT_LE(corner.x + corner.width, float(s.w) / 2) << "the corner view stays in the left half";
        // The picture keeps the screen's shape, so nothing is squeezed on a wide phone.
        const Rect view = screenRectOf("OverviewView");
        EXPECT_NEAR(view.width / view.height, float(s.w) / float(s.h), 0.01f);
        auto canvasCamera = Packages::Tools::CanvasCamera::Instance();
        ASSERT_TRUE(canvasCamera);
        EXPECT_EQ(canvasCamera->image()->width(), s.imageW);
        EXPECT_EQ(canvasCamera->image()->height(), s.imageH);
        EXPECT_EQ(Scene::find("OverviewCamera")->getComponent<Camera>()->targetTexture, canvasCamera->image());
        EXPECT_EQ(Scene::find("OverviewView")->getComponent<RawImage>()->texture, canvasCamera->image()->texture());
        for (auto& line : world.log()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

// The telegraph, the panels and the ferry's buttons lie clear of one another on a desktop and a
// phone, and the telegraph is compact: its lever and seven orders in less than half the 420 x 460
// it once took, low on the right, where it hides no berth ahead, with every order readable.
TEST(OverviewScene, NewcomerTheTelegraphIsCompactAndTheControlsLieClear) {
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        test::World world;
        skipper::Screen::set(size.x, size.y, 0);
        PreferenceStore::setInt(ProgressKeys::kLevelCurrent, 1);
        loadLevel();
        world.step();
        const float unit = float(size.y) / 720;  // canvas units to pixels
        const Rect telegraph = screenRectOf("Telegraph");
        EXPECT_LT(telegraph.width * telegraph.height, 0.5f * 420 * 460 * unit * unit);
        EXPECT_LT(telegraph.y + telegraph.height, size.y * 0.45f) << "low on the screen";
        std::vector<Rect> orders;
        for (const char* b : {"BtnFullA", "BtnHalfA", "BtnSlowA", "BtnSTOP", "BtnSlowR", "BtnHalfR", "BtnFullR"}) {
            const Rect r = screenRectOf(b);
            EXPECT_GE(r.width, 90 * unit) << b;
            EXPECT_GE(r.height, 36 * unit) << b;
            EXPECT_TRUE(r.x >= telegraph.x && r.x + r.width <= telegraph.x + telegraph.width && r.y >= telegraph.y &&
                        r.y + r.height <= telegraph.y + telegraph.height)
                << b << " inside the telegraph";
            for (const Rect& other : orders) EXPECT_FALSE(overlap(r, other)) << b;
            orders.push_back(r);
            EXPECT_GE(Scene::find(b)->findChild("Label")->getComponent<Text>()->fontSize, 18) << b;
        }
        const char* apart[][2] = {{"Telegraph", "Accur"},        {"Telegraph", "HintPanel"},
                                  {"Telegraph", "CrashBack"},    {"Telegraph", "BtnRampBack"},
                                  {"Telegraph", "BtnRampFront"}, {"Telegraph", "WHEELCONTROLLER"},
                                  {"Accur", "CrashBack"},        {"Accur", "HintPanel"},
                                  {"HintPanel", "CrashBack"},    {"HintPanel", "BtnPause"}};
        for (auto& pair : apart)
            EXPECT_FALSE(overlap(screenRectOf(pair[0]), screenRectOf(pair[1]))) << pair[0] << " and " << pair[1];
    }
    skipper::Screen::set(1280, 720, 0);
}

TEST(OverviewScene, ViewButtonCyclesVeryFarBridgeAndFar) {
    test::World world;
    PreferenceStore::setInt(ProgressKeys::kLevelCurrent, 2);
    loadLevel();
    world.step(5);
    auto follow = Scene::find("OverviewCamera")->getComponent<SmoothFollowC>();
    const Transform* ferry = &Scene::find("Ferry")->transform();
    const Transform* bridge = &Scene::find("BridgeViewPoint")->transform();
    EXPECT_EQ(follow->target.get(), ferry);
    struct View {
        const Transform* target;
        float distance;
    };
    for (View v : {View{ferry, 150}, View{bridge, 0.2f}, View{ferry, 70}}) {
        test::tap(world, "BtnCamera");
        EXPECT_EQ(follow->target.get(), v.target);
        EXPECT_FLOAT_EQ(follow->distance, v.distance);
        const glm::vec3 gap = v.target->position() - follow->transform().position();
        EXPECT_NEAR(glm::length(glm::vec2(gap.x, gap.z)), v.distance, 0.01f);
    }
}

// The popups lie over the corner view: after a loss a touch on the view button is the popup's.
TEST(OverviewScene, LosePopupCoversTheCornerView) {
    test::World world;
    PreferenceStore::setInt(ProgressKeys::kLevelCurrent, 1);
    loadLevel();
    world.step(5);
    auto follow = Scene::find("OverviewCamera")->getComponent<SmoothFollowC>();
    const float distance = follow->distance;
    world.press(Key::L);
    world.step(2);
    test::tap(world, "BtnCamera");
    EXPECT_FLOAT_EQ(follow->distance, distance);
}

TEST(OverviewScene, LevelsSixToTenCrossExactlyLikeOneToFive) {
    // The same orders in level 3 and level 8 (same berths and cars, another look) end in the same place.
    glm::vec3 end[2];
    for (int i = 0; i < 2; ++i) {
        test::World world;
        PreferenceStore::setInt(ProgressKeys::kLevelCurrent, i == 0 ? 3 : 8);
        loadLevel();
        world.step();
        Scene::findObjectOfType<EngineControl>()->HalfA();
        world.stepSeconds(8);
        end[i] = Scene::find("Ferry")->transform().position();
    }
    EXPECT_GT(glm::length(end[0]), 1.0f) << "the ferry moved";
    EXPECT_EQ(end[0], end[1]);
}
