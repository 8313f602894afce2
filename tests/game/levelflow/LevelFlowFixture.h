#pragma once
// The level scene's UI part loaded as "Game", driven through the engine: touches on its buttons,
// bound calls as the UI makes them, keys and frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneEvent.h"
#include "game/levelflow/GameManager.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"
#include "support/Tap.h"
#include "support/World.h"

namespace levelflow_test {

inline const std::filesystem::path kLevelUiFile =
    std::filesystem::path(SKIPPER_SOURCE_DIR) / "scenes/game/LevelUi.json";

inline nlohmann::json levelUiDocument() {
    std::ifstream in(kLevelUiFile);
    return nlohmann::json::parse(in);
}

// The first seed of the engine's random source whose first score draw is `score`.
inline uint32_t seedForScore(int score) {
    for (uint32_t s = 1; s < 1'000'000; ++s) {
        skipper::Random::seed(s);
        if (skipper::Random::range(0, 400) == score) return s;
    }
    ADD_FAILURE() << "no seed draws " << score;
    return 0;
}

// Keys a level could touch, and their values (nothing when absent).
using StoreState = std::map<std::string, std::optional<int>>;
inline StoreState storeState() {
    namespace K = ProgressKeys;
    std::vector<std::string> keys{K::kLevelMax,    K::kLevelCurrent,       K::kScores,           K::kMoney,
                                  K::kAmazonMoney, K::kCurrentMission,     K::kSelectedVessel,   K::kSound,
                                  K::kSoundSwitch, K::kRecordLevelCurrent, K::kRecordLevelEnded, K::kRecordScore,
                                  K::kParamLevel};
    for (int n = 0; n <= 10; ++n) {
        keys.push_back(K::levelStars(n));
        keys.push_back(K::bestStars(n));
    }
    StoreState out;
    for (auto& k : keys)
        out[k] = skipper::PreferenceStore::hasKey(k) ? std::optional<int>(skipper::PreferenceStore::getInt(k))
                                                     : std::nullopt;
    return out;
}

// Any object of that name active in the world (there may be inactive ones of the same name).
inline bool active(const std::string& name) {
    for (auto* o : skipper::Scene::objects())
        if (o->name() == name && o->activeInHierarchy() && !o->destroyPending()) return true;
    return false;
}

class LevelFlow : public ::testing::Test {
protected:
    void SetUp() override { useGameScene(levelUiDocument()); }

    // "Game" is the level's UI part alone here, so these tests do not hang on the other parts.
    void useGameScene(const nlohmann::json& doc) {
        skipper::SceneManager::registerScene(SceneNames::kSceneGame,
                                             skipper::SceneFile::prepareText(doc.dump(), kLevelUiFile.string()));
        world.load(SceneNames::kSceneGame);
        world.step();
    }

    skipper::Handle<Brev::GameManager> manager() const {
        return skipper::Scene::find(SceneNames::kCanvasGame)->getComponent<Brev::GameManager>();
    }

    // As a bound UI event calls it: through the registry, under the engine's fault isolation.
    void call(const std::string& operation, skipper::OpArgument argument = {}) {
        skipper::SceneEvent e;
        e.addCall(skipper::Scene::find(SceneNames::kCanvasGame), "Brev::GameManager", operation, std::move(argument));
        e.invoke();
    }

    void winWithScore(int score) {
        uint32_t seed = seedForScore(score);
        skipper::Random::seed(seed);
        call("Win");
    }

    // A touch pressed and released on the middle of a button, a frame each; a load it asks for is
    // done by the time this returns.
    void click(const std::string& name) { skipper::test::tap(world, name); }

    skipper::test::World world;
};

}  // namespace levelflow_test
