/*
 * Runs one level's outcome: creation loads the record and enters Play, Win() or Lose() swaps the
 * game screen for a result screen, and the three leaving methods save the record before loading
 * another scene. ChangeState and the outcome methods are independent: Win() and Lose() leave
 * gameState alone, and the Win and Lose states show no screen. Best stars go to the store at once,
 * whereas LevelEnded waits in memory until the record is saved.
 */
#include "game/levelflow/statemachine/GameManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiImage.h"
#include "game/levelflow/statemachine/PlayerRecord.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"

using skipper::PreferenceStore;
using skipper::Time;
namespace K = ProgressKeys;

const char* GameManager::stateName(GameState s) {
    switch (s) {
        case GameState::Play: return "Play";
        case GameState::Pause: return "Pause";
        case GameState::Win: return "Win";
        case GameState::Lose: return "Lose";
    }
    return "";
}

void GameManager::onCreate() {
    LoadPlayerData();
    // The scene can preset Star through its registered field, so each level start clears it.
    playerInfo.Star = 0;
    ChangeState(stateName(GameState::Play));
}

// Matching is exact, so "play" only logs the warning and leaves the state and time scale as they
// were. Win and Lose keep the current time scale.
void GameManager::ChangeState(std::string state) {
    skipper::Log::info("Switch game state to " + state);
    if (state == stateName(GameState::Play)) {
        gameState = GameState::Play;
        Time::setTimeScale(1);
    } else if (state == stateName(GameState::Pause)) {
        gameState = GameState::Pause;
        Time::setTimeScale(0);
    } else if (state == stateName(GameState::Win)) {
        gameState = GameState::Win;
    } else if (state == stateName(GameState::Lose)) {
        gameState = GameState::Lose;
    } else {
        skipper::Log::warning("STATE NOT FOUND!");
    }
}

void GameManager::Win() {
    skipper::Log::info("Win " + std::to_string(playerInfo.Star) + " stars");
    screenGame->setActive(false);
    screenWin->setActive(true);
    // Star picks the picture below, so it must be 0 to 3; a count of 5 becomes 3. The star list
    // needs all four entries, or at() can throw.
    playerInfo.Star = std::clamp(playerInfo.Star, 0, 3);

    // The best count stays: a win only ever raises it.
    const std::string key = K::bestStars(playerInfo.LevelCurrent);
    // With 2 stored, a win with 1 star writes nothing and one with 3 writes 3. An absent key is
    // written even for 0 stars.
    if (!(PreferenceStore::hasKey(key) && PreferenceStore::getInt(key) >= playerInfo.Star)) {
        PreferenceStore::setInt(key, playerInfo.Star);
        skipper::Log::info("saved stars: \n" + std::to_string(playerInfo.Star));
    }
    // Winning level 2 again after level 5 leaves LevelEnded at 5, so no level closes.
    if (playerInfo.LevelEnded < playerInfo.LevelCurrent) playerInfo.LevelEnded = playerInfo.LevelCurrent;
    screenWin->findChild(SceneNames::kChildImage)->getComponent<skipper::UiImage>()->picture =
        star.at(size_t(playerInfo.Star));
}

void GameManager::Lose() {
    skipper::Log::info("Lose");
    screenGame->setActive(false);
    screenLose->setActive(true);
}

void GameManager::LevelRestart() {
    SavePlayerData();
    Time::setTimeScale(1);
    skipper::SceneManager::load(SceneNames::kSceneGameOld);
}

void GameManager::LoadMenu() {
    skipper::PreferenceTransaction leaving;
    // Value 0 makes the menu open on its main panel; LoadMenulLevel stores 1 to open it on the
    // level panel.
    PreferenceStore::setInt(K::kParamLevel, 0);
    SavePlayerData();
    Time::setTimeScale(1);
    skipper::SceneManager::load(SceneNames::kSceneMenuOld);
}

void GameManager::LoadMenulLevel() {
    skipper::PreferenceTransaction leaving;
    PreferenceStore::setInt(K::kParamLevel, 1);
    SavePlayerData();
    Time::setTimeScale(1);
    skipper::SceneManager::load(SceneNames::kSceneMenuOld);
}

void GameManager::SavePlayerData() { PlayerRecord::save(playerInfo); }

void GameManager::LoadPlayerData() { PlayerRecord::load(playerInfo); }

SKIPPER_TYPE(GameManager, "GameManager") {
    type.base<skipper::Behaviour>();
    type.field("screenGame", &GameManager::screenGame);
    type.field("screenPause", &GameManager::screenPause);
    type.field("screenWin", &GameManager::screenWin);
    type.field("screenLose", &GameManager::screenLose);
    // Names follow the enum's values 0 to 3; a new state needs an entry here, in stateName and in
    // ChangeState.
    type.field("gameState", &GameManager::gameState, {"Play", "Pause", "Win", "Lose"});
    using R = GameManager::PlayerInfo;
    type.field("playerInfo.LevelCurrent", &GameManager::playerInfo, &R::LevelCurrent);
    type.field("playerInfo.LevelEnded", &GameManager::playerInfo, &R::LevelEnded);
    type.field("playerInfo.LevelMax", &GameManager::playerInfo, &R::LevelMax);
    type.field("playerInfo.Score", &GameManager::playerInfo, &R::Score);
    type.field("playerInfo.Star", &GameManager::playerInfo, &R::Star);
    type.field("star", &GameManager::star);
    type.op("ChangeState", &GameManager::ChangeState);
    type.op("Win", &GameManager::Win);
    type.op("Lose", &GameManager::Lose);
    type.op("LevelRestart", &GameManager::LevelRestart);
    type.op("LoadMenu", &GameManager::LoadMenu);
    type.op("LoadMenulLevel", &GameManager::LoadMenulLevel);
}
