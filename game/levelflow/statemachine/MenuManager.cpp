/*
 * Opens the menu on its main or level panel, paints each level button from the saved record, and
 * starts a level if it is open. onCreate must load the record before painting, because LevelEnded
 * splits the buttons into won, next and locked; LoadLevel applies the same limits to a 1-based
 * level number. The chosen level reaches the game scene through the record, so LoadLevel saves it
 * before loading.
 */
#include "game/levelflow/statemachine/MenuManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/levelflow/statemachine/PlayerRecord.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"

using skipper::PreferenceStore;
namespace K = ProgressKeys;

namespace {
constexpr float kOffScreenX = 10000;
constexpr size_t kLockedStar = 4;
constexpr int kMostStars = 3;
}  // namespace

void MenuManager::onCreate() {
    HidePanel(LevelMenu->object());
    if (PreferenceStore::hasKey(K::kParamLevel) && PreferenceStore::getInt(K::kParamLevel) == 1) {
        ShowPanel(LevelMenu->object());
        HidePanel(MainMenu->object());
        // Cleared once used, so the level panel opens only for the return that asked for it.
        PreferenceStore::setInt(K::kParamLevel, 0);
    }
    LoadPlayerData();

    for (size_t i = 0; i < lvlButton.size(); ++i) {
        auto button = lvlButton[i];
        auto image = button->findChild(SceneNames::kChildImage)->getComponent<skipper::UiImage>();
        const int index = int(i);
        // With LevelEnded 2 and LevelMax 5, indexes 0 and 1 show their best stars, index 2 is open
        // with none, and 3 upwards are locked. This test comes first so that a button past
        // LevelMax stays locked even when its index equals LevelEnded.
        if (index > playerInfo.LevelEnded || index >= playerInfo.LevelMax) {
            image->picture = star.at(kLockedStar);
            button->findChild(SceneNames::kChildText)->getComponent<skipper::Text>()->setEnabled(false);
            button->getComponent<skipper::UiImage>()->picture = blocked;
        } else if (index == playerInfo.LevelEnded) {
            image->picture = star.at(0);
        } else {
            const std::string key = K::bestStars(index + 1);
            const int stars = PreferenceStore::hasKey(key) ? PreferenceStore::getInt(key) : 0;
            // A stored count outside 0 to 3 leaves the picture as it was; without the limit a 4
            // would show the locked star.
            if (stars >= 0 && stars <= kMostStars) image->picture = star.at(size_t(stars));
        }
    }
}

void MenuManager::LoadLevel(int levelID) {
    // With LevelEnded 2 and enough levels, level 3 starts and level 4 is silently ignored.
    if (levelID > playerInfo.LevelEnded + 1 || levelID > playerInfo.LevelMax) return;
    playerInfo.LevelCurrent = levelID;
    SavePlayerData();
    textLoading->getComponent<skipper::Text>()->setEnabled(true);
    skipper::Log::info("Level " + std::to_string(levelID) + " loaded");
    skipper::SceneManager::load(SceneNames::kSceneGameOld);
}

void MenuManager::ShowPanel(skipper::Handle<skipper::SceneObject> panel) {
    panel->getComponent<skipper::RectTransform>()->anchoredPosition = {0, 0};
}

void MenuManager::HidePanel(skipper::Handle<skipper::SceneObject> panel) {
    panel->getComponent<skipper::RectTransform>()->anchoredPosition = {kOffScreenX, 0};
}

void MenuManager::SavePlayerData() { PlayerRecord::save(playerInfo); }

void MenuManager::LoadPlayerData() { PlayerRecord::load(playerInfo); }

SKIPPER_TYPE(MenuManager, "MenuManager") {
    type.base<skipper::Behaviour>();
    type.field("MainMenu", &MenuManager::MainMenu);
    type.field("LevelMenu", &MenuManager::LevelMenu);
    type.field("blocked", &MenuManager::blocked);
    type.field("star", &MenuManager::star);
    type.field("lvlButton", &MenuManager::lvlButton);
    type.field("textLoading", &MenuManager::textLoading);
    using R = MenuManager::PlayerInfo;
    type.field("playerInfo.LevelCurrent", &MenuManager::playerInfo, &R::LevelCurrent);
    type.field("playerInfo.LevelEnded", &MenuManager::playerInfo, &R::LevelEnded);
    type.field("playerInfo.LevelMax", &MenuManager::playerInfo, &R::LevelMax);
    type.field("playerInfo.Score", &MenuManager::playerInfo, &R::Score);
    type.op("LoadLevel", &MenuManager::LoadLevel);
    type.op("ShowPanel", &MenuManager::ShowPanel);
    type.op("HidePanel", &MenuManager::HidePanel);
}
