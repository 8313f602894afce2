// The menu's camera: the shop button glides it to the vessel viewpoint, and the rig it hangs on
// sways gently around where it started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/MenuWorld.h"

using namespace skipper;

using MenuCamera = test::MenuWorld;

TEST_F(MenuCamera, ShopButtonGlidesTheCameraToTheVesselViewpoint) {
    Transform& camera = Scene::find("Main Camera")->transform();
    const Transform& viewpoint = Scene::find("VesselViewpoint")->transform();
    ASSERT_GT(glm::length(viewpoint.position() - camera.position()), 5.0f);
    click("BtnShop");
    world.stepSeconds(5);
    // The glide ends within about 0.45 of the viewpoint; the rig's sway adds at most 0.4 each way.
    EXPECT_LT(glm::length(viewpoint.position() - camera.position()), 0.45f + 0.7f);
    EXPECT_LT(glm::degrees(glm::angle(glm::inverse(camera.rotation()) * viewpoint.rotation())), 0.5f);
    for (auto& line : world.log()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(MenuCamera, TheRigSwaysGentlyAcrossXAndYOnly) {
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
