// The level's decorations switched by distance: whatever the switching takes away or brings back
// is too small on the screen by then to be seen going, so nothing in plain view pops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scenefile/SceneFile.h"
#include "game/presentation/Optimizer.h"
#include "support/World.h"

using namespace skipper;

namespace {
// The size of everything drawn in an object's subtree: the longest side of the largest mesh's
// box, scaled.
float drawnSize(const SceneObject& o) {
    float size = 0;
    if (auto* r = o.findComponent<MeshRenderer>(); r && r->mesh) {
        const glm::vec3 s = glm::abs(o.transform().localScale()) * r->mesh->bounds().size();
        size = std::max({s.x, s.y, s.z});
    }
    for (const auto& child : o.children()) size = std::max(size, drawnSize(*child));
    return size;
}
}  // namespace

TEST(DecorationSwitch, NewcomerNothingSwitchedByDistanceIsBigEnoughOnTheScreenToPop) {
    test::World world;
    SceneManager::loadNow("Game",
                          SceneFile::prepareFile(std::filesystem::path(SKIPPER_SOURCE_DIR) / "scenes/Game.json"));
    world.step();
    auto optimizer = Scene::findObjectOfType<Optimizer>();
    ASSERT_TRUE(optimizer);
    auto camera = Scene::find("Main Camera")->getComponent<Camera>();
    // The chase camera rides up to about 50 m from the ferry, the optimiser's reference point.
    const float nearest = std::sqrt(optimizer->sqrDist) - 50;
    const float pixelsPerMetreAtOne = 720 / (2 * std::tan(glm::radians(camera->fieldOfView) / 2));
    int managed = 0;
    for (const auto& o : Scene::findWithTag(optimizer->gtag)) {
        ++managed;
        const float pixels = drawnSize(*o) * pixelsPerMetreAtOne / nearest;
        EXPECT_LE(pixels, 12) << o->name() << " is " << pixels << " px long on a 720-line screen when it switches";
    }
    EXPECT_GT(managed, 50) << "the small things are still switched";
}
