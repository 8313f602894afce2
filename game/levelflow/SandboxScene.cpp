#include "game/levelflow/SandboxScene.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/levelflow/SceneNames.h"

namespace skipper::game {

void registerSandboxScene() {
    SceneManager::registerScene("Sandbox", [] {
        auto sea = SceneObject::create("Sea");
        sea->setTag("Water");
        auto ferry = SceneObject::create("Ferry");
        ferry->transform().setPosition({0, 0, 0});
        for (int i = 1; i <= 2; ++i) {
            auto berth = SceneObject::create("Prichal" + std::to_string(i));
            berth->setTag("Prichal");
            berth->transform().setPosition({0, 0, i == 1 ? -40.0f : 120.0f});
        }
    });
}

// The level scene is assembled from its parts in scenes/Game.json; the sandbox stays registered for
// tools and tests that want a scene without files.
std::string firstScene() { return SceneNames::kSceneGame; }

}  // namespace skipper::game
