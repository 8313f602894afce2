/*
 * Turns level outcomes and button clicks into changes of the engine's time scale, the popups and
 * the preference store. Win stores its rewards, then freezes time and fills in its popup; Lose and
 * pausing just freeze and show. The operations that load a scene set the scale back to 1 first,
 * because it belongs to the engine and a frozen level would otherwise hand its 0 on. The level
 * number passes between scenes through the store.
 */
#include "game/levelflow/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"

using skipper::PreferenceStore;
using skipper::Time;

namespace Brev {

namespace {
constexpr int kWinMoney = 350;
constexpr int kScoreEnd = 400;  // scores 0 to 399
// Both star arrays need at least this many entries, since at() throws on a missing one.
constexpr int kStarCount = 3;

// A score of 250 fails the 300 check but passes the 200 one and gives 2 stars; 150 falls through
// to 1.
int starsForScore(int score) {
    if (score >= 300) return 3;
    if (score >= 200) return 2;
    return 1;  // a win always earns a star
}
}  // namespace

skipper::Handle<GameManager> GameManager::Instance() {
    // The handle is static and can outlast its scene, so it is tested first and replaced by a
    // search when its manager is gone.
    if (instance_) return instance_;
    if (auto found = skipper::Scene::findObjectOfType<GameManager>()) {
        instance_ = found;
        return instance_;
    }
    auto object = skipper::SceneObject::create(SceneNames::kGameManagerObject);
    instance_ = object->addComponent<GameManager>();
    return instance_;
}

void GameManager::Win() {
    scoresOnCurrentLevel = skipper::Random::range(0, kScoreEnd);
    const int stars = starsForScore(scoresOnCurrentLevel);
    {
        // The win's money, score and stars are stored as one change before any popup is touched:
        // neither a crash nor a fault in the popups leaves money paid for a level that stays unwon.
        skipper::PreferenceTransaction win;
        PreferenceStore::setInt(ProgressKeys::kMoney,
                                ProgressKeys::saturatingAdd(PreferenceStore::getInt(ProgressKeys::kMoney), kWinMoney));
        // This is a running total over wins, whereas the stars below belong to one level and
        // replace its earlier value.
        PreferenceStore::setInt(
            ProgressKeys::kScores,
            ProgressKeys::saturatingAdd(PreferenceStore::getInt(ProgressKeys::kScores), scoresOnCurrentLevel));
        PreferenceStore::setInt(ProgressKeys::levelStars(PreferenceStore::getInt(ProgressKeys::kLevelCurrent)), stars);
    }
    Time::setTimeScale(0);
    popupWin->setActive(true);

    // With 2 stars, this loop lights slots 0 and 1 and the next one darkens slot 2. Setting both
    // arrays for every slot leaves nothing of the popup's earlier state.
    for (int i = 0; i < stars; ++i) {
        starsOn.at(i)->setActive(true);
        starsOff.at(i)->setActive(false);
    }
    for (int i = stars; i < kStarCount; ++i) {
        starsOn.at(i)->setActive(false);
        starsOff.at(i)->setActive(true);
    }
}

void GameManager::Lose() {
    Time::setTimeScale(0);
    popupLose->setActive(true);
}

void GameManager::LoseBecause(const std::string& why) {
    // The reason line is optional: without it the popup still opens.
    if (loseReason) loseReason->text = why;
    Lose();
}

void GameManager::BtnPauseOnOff(bool b) {
    if (b) {
        Time::setTimeScale(0);
        popupPause->setActive(true);
    } else {
        Time::setTimeScale(1);
        popupPause->setActive(false);
    }
}

void GameManager::BtnRestart() {
    Time::setTimeScale(1);
    skipper::SceneManager::load(SceneNames::kSceneGame);
}

void GameManager::BtnNextLevel() {
    // On the last level the same level is played again.
    const int current = PreferenceStore::getInt(ProgressKeys::kLevelCurrent);
    // With level 4 stored and a maximum of 5, next is 5; with 5 stored, advance is false and the
    // stored level stays 5.
    const bool advance = current < PreferenceStore::getInt(ProgressKeys::kLevelMax);
    const int next = advance ? current + 1 : current;
    skipper::Log::info("<color=yellow><b>Уровень " + std::to_string(next) + " загружен</b></color>");
    Time::setTimeScale(1);
    if (advance) PreferenceStore::setInt(ProgressKeys::kLevelCurrent, next);
    skipper::SceneManager::load(SceneNames::kSceneGame);
}

void GameManager::BtnMainMenu() {
    Time::setTimeScale(1);
    skipper::SceneManager::load(SceneNames::kSceneMenu);
}

void GameManager::SoundPlay(std::string s) { skipper::Scene::find(s)->getComponent<skipper::AudioSource>()->play(); }

void GameManager::onFrame() {
    // Takes the same path as any other loss, freeze and popup included.
    if (skipper::Input::getKeyDown(SceneNames::kKeyLose)) LoseBecause(kLostByKey);
}

}  // namespace Brev

SKIPPER_TYPE(Brev::GameManager, "Brev::GameManager") {
    using Brev::GameManager;
    type.base<skipper::Behaviour>();
    type.field("scoresOnCurrentLevel", &GameManager::scoresOnCurrentLevel);
    type.field("popupPause", &GameManager::popupPause);
    type.field("popupWin", &GameManager::popupWin);
    type.field("popupLose", &GameManager::popupLose);
    type.field("loseReason", &GameManager::loseReason);
    type.field("starsOn", &GameManager::starsOn);
    type.field("starsOff", &GameManager::starsOff);
    type.op("Win", &GameManager::Win);
    type.op("Lose", &GameManager::Lose);
    type.op("BtnPauseOnOff", &GameManager::BtnPauseOnOff);
    type.op("BtnRestart", &GameManager::BtnRestart);
    type.op("BtnNextLevel", &GameManager::BtnNextLevel);
    type.op("BtnMainMenu", &GameManager::BtnMainMenu);
    type.op("SoundPlay", &GameManager::SoundPlay);
}
