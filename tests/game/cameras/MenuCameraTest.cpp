// The menu's camera: the shop button glides it to the vessel viewpoint, and the rig it hangs on
// sways gently around where it started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "support/World.h"

using namespace skipper;

namespace {

// The menu's parts as the menu scene puts them together.
void loadMenuParts(test::World& world) {
    const std::string doc = R"({"include": ["mainmenu/Backdrop.json", "mainmenu/Vessels.json",
                                            "mainmenu/MenuUi.json", "mainmenu/Shop.json"], "objects": []})";
    const auto where = std::filesystem::path(SKIPPER_SOURCE_DIR) / "scenes" / "MenuParts.json";
    SceneManager::registerScene("MenuParts", SceneFile::prepareText(doc, where.string()));
    world.load("MenuParts");
    world.step();
}

void click(test::World& world, const char* name) {
    auto button = Scene::find(name);
    ASSERT_TRUE(button) << name;
    const Rect r = button->getComponent<RectTransform>()->screenRect();
    const glm::vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    world.input().touchDown(1, centre);
    world.step();
    world.input().touchUp(1, centre);
    world.step();
}

}  // namespace

TEST(MenuCamera, ShopButtonGlidesTheCameraToTheVesselViewpoint) {
    test::World world;
    loadMenuParts(world);
    Transform& camera = Scene::find("Main Camera")->transform();
    const Transform& viewpoint = Scene::find("VesselViewpoint")->transform();
    const glm::vec3 start = camera.position();
    ASSERT_GT(glm::length(viewpoint.position() - start), 5.0f);
    click(world, "BtnShop");
    world.stepSeconds(5);
    // The glide ends within about 0.45 of the viewpoint; the rig's sway adds at most 0.4 each way.
    EXPECT_LT(glm::length(viewpoint.position() - camera.position()), 0.45f + 0.7f);
    EXPECT_LT(glm::degrees(glm::angle(glm::inverse(camera.rotation()) * viewpoint.rotation())), 0.5f);
    for (auto& line : world.log()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST(MenuCamera, TheRigSwaysGentlyAcrossXAndYOnly) {
    test::World world;
    loadMenuParts(world);
    Transform& rig = Scene::find("MenuCameraRig")->transform();
    const glm::vec3 centre{0, 0, 0};  // where the scene puts it
    float widest = 0;
    for (int i = 0; i < 600; ++i) {
        world.step();
        const glm::vec3 off = rig.position() - centre;
        ASSERT_LE(std::abs(off.x), 0.4f + 1e-4f);
        ASSERT_LE(std::abs(off.y), 0.4f + 1e-4f);
        ASSERT_EQ(off.z, 0);
        widest = std::max({widest, std::abs(off.x), std::abs(off.y)});
    }
    EXPECT_GT(widest, 0.02f);  // it does move
}
