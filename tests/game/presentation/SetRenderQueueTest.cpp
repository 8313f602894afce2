// Drawing-order values set once at start on the renderer's shared materials.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/SetRenderQueue.h"
#include "support/World.h"

using namespace skipper;

// The single queue value goes to material 0 first, then the list overwrites by position, so a list
// entry for material 0 wins.
TEST(SetRenderQueue, SetsTheFirstMaterialThenOverridesByIndex) {
    struct Case {
        int queue;
        std::vector<int> queues;
        int materials;
        std::vector<int> expected;
    };
    // Materials start at 10, 20, 30. In the first case material 0 becomes 1 and then 2000,
    // material 1 becomes 2001, and material 2 has no entry and keeps 30. In the third case there
    // are two materials, so the entries 7 and 8 are ignored.
    const Case cases[] = {
        {1, {2000, 2001}, 3, {2000, 2001, 30}},
        {3000, {}, 3, {3000, 20, 30}},
        {3000, {5, 6, 7, 8}, 2, {5, 6}},
        {2500, {}, 1, {2500}},
    };
    for (const Case& c : cases) {
        test::World world;
        std::vector<std::shared_ptr<Material>> shared;
        for (int i = 0; i < c.materials; ++i) {
            shared.push_back(Material::create());
            // Distinct starting orders make an untouched material recognisable.
            shared.back()->order = 10 * (i + 1);
        }
        auto glass = SceneObject::create("Glass");
        glass->addComponent<MeshRenderer>()->materials = shared;
        auto setter = glass->addComponent<SetRenderQueue>();
        setter->queue = c.queue;
        setter->queues = c.queues;
        // Another object drawn with the same materials follows the change.
        auto other = SceneObject::create("OtherGlass")->addComponent<MeshRenderer>();
        other->materials = shared;
        // The queue values are assigned after the component is added, so they must be read no
        // earlier than this step.
        world.step();
        for (int i = 0; i < c.materials; ++i) {
            EXPECT_EQ(glass->getComponent<MeshRenderer>()->materials[i]->order, c.expected[i])
                << "queue " << c.queue << " material " << i;
            EXPECT_EQ(other->materials[i]->order, c.expected[i]);
        }
    }
}

TEST(SetRenderQueue, WithoutRendererOrMaterialsChangesNothing) {
    test::World world;
    // The fallback material is shared, so its order is read beforehand and compared, not assumed.
    const int fallbackOrder = Material::fallback()->order;
    auto bare = SceneObject::create("Bare");
    bare->addComponent<SetRenderQueue>()->queue = 4000;
    auto plain = SceneObject::create("Plain");
    // This renderer is given no materials, unlike the bare object, which has no renderer at all.
    plain->addComponent<MeshRenderer>();
    plain->addComponent<SetRenderQueue>()->queue = 4000;
    world.step();
    EXPECT_EQ(Material::fallback()->order, fallbackOrder);  // the engine's shared default stays
    EXPECT_EQ(world.countLevel(LogLevel::Error), 0);
}
