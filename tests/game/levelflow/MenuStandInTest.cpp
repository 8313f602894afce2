// The stand-in menu's start button, pressed with a touch: the level scene opens on a level it can
// play, whatever a fresh or an older progress file holds.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "game/levelflow/ProgressKeys.h"
#include "game/levelflow/SceneNames.h"
#include "support/World.h"

// A stored level of 1 or more, here up to 10, is started as it is; a missing key, 0 and -3 all
// start level 1. The store is read back at the end, so the button must also write the level it
// chose.
TEST(MenuStandIn, StartOpensAPlayableLevel) {
    const struct {
        bool stored;
        int held, played;
    } cases[] = {{false, 0, 1}, {true, 0, 1}, {true, -3, 1}, {true, 1, 1}, {true, 4, 4}, {true, 10, 10}};
    for (const auto& c : cases) {
        skipper::test::World world;
        // One object stands for the level scene, so finding it shows that the load was done.
        skipper::SceneManager::registerScene(SceneNames::kSceneGame, [] { skipper::SceneObject::create("LevelStandIn"); });
        if (c.stored) skipper::PreferenceStore::setInt(ProgressKeys::kLevelCurrent, c.held);
        world.load(SceneNames::kSceneMenu);
        world.step();
        auto start = skipper::Scene::find("BtnStart");
        ASSERT_TRUE(start);
        const skipper::Rect r = start->getComponent<skipper::RectTransform>()->screenRect();
        const glm::vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
        world.input().touchDown(1, middle);
        world.step();
        // Press and release fall in separate frames, and the two frames after the release leave
        // room for the load it asks for.
        world.input().touchUp(1, middle);
        world.step(2);
        EXPECT_TRUE(skipper::Scene::find("LevelStandIn")) << "held " << c.held;
        EXPECT_EQ(skipper::PreferenceStore::getInt(ProgressKeys::kLevelCurrent), c.played) << "held " << c.held;
    }
}
