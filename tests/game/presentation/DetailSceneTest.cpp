// The shipped scenes' high-setting detail: each vessel's detail is laid over that vessel's own hull,
// and everything made for detail is drawn with detail materials, so low never shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scenefile/SceneFile.h"
#include "support/World.h"

using namespace skipper;

// Walks all objects of the loaded scene and picks out detail meshes by the name of their shape.
// Each is checked for its materials, and a vessel's detail also against the hull on its parent
// object.
TEST(DetailScene, EveryDetailMeshIsDrawnWithDetailMaterialsAndVesselsMatchTheirHulls) {
    test::World world;
    SceneManager::loadNow("Game",
                          SceneFile::prepareFile(std::filesystem::path(SKIPPER_SOURCE_DIR) / "scenes/Game.json"));
    int vessels = 0, harbourDetail = 0;
    for (SceneObject* o : Scene::objects()) {
        auto* r = o->findComponent<MeshRenderer>();
        if (!r || !r->mesh || !r->mesh->shape()) continue;
        const std::string shape = r->mesh->shape()->name();
        if (shape != "ferryDetail" && shape != "windowPanes" && shape != "tyreTracks") continue;
        SCOPED_TRACE(o->name() + " (" + shape + ")");
        // Each sub-mesh has its own material, so a single ordinary one among them would leave part
        // of the detail showing on low.
        for (size_t s = 0; s < r->mesh->subMeshCount(); ++s) {
            const auto& m = r->materialFor(s);
            EXPECT_TRUE(m->defined && m->detail) << "sub-mesh " << s << " is drawn with \"" << m->name << "\"";
        }
        if (shape != "ferryDetail") {
            ++harbourDetail;
            continue;
        }
        ++vessels;
        ASSERT_TRUE(o->parent());
        auto* hull = o->parent()->findComponent<MeshRenderer>();
        ASSERT_TRUE(hull && hull->mesh && hull->mesh->shape());
        EXPECT_EQ(hull->mesh->shape()->name(), "ferry");
        // Equal shape values mean the detail was built for the same hull it lies on; with others
        // it wouldn't fit the surface.
        EXPECT_EQ(hull->mesh->shape()->values(), r->mesh->shape()->values()) << "laid over another hull";
    }
    // The counts keep the test from passing on nothing: if a shape were renamed, the filter above
    // would skip its meshes without a failure.
    EXPECT_EQ(vessels, 3);
    EXPECT_GE(harbourDetail, 5 * 3) << "each quay's terminal, tower and tyre tracks";
}
