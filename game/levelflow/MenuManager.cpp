/*
 * Runs the main menu on top of the preference store. Creation leads through PlayerPrefsLoad, which
 * seeds missing keys, opens levels, clones the template button and sets the sound, with
 * LoadLevelButtons showing the stars once every button exists. From then on the handlers write the
 * chosen level or sound switch to the store; a scene load carries only the scene's name, so the
 * level number travels through kLevelCurrent. A level's star entry doubles as its lock: -1 is
 * locked, 0 is open, and 1 to 3 is won.
 */
#include "game/levelflow/MenuManager.h"

#include <optional>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/levelflow/LevelBtn.h"
#include "game/levelflow/PrivacyPolicy.h"
#include "game/levelflow/SoundSetting.h"
#include "game/shop/ShopManager.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"

using skipper::PreferenceStore;
namespace K = ProgressKeys;

namespace Brev {

std::string MenuManager::levelLoadedLine(int level) {
    return "<color=yellow><b>Уровень " + std::to_string(level) + " загружен</b></color>";
}

void MenuManager::onCreate() { PlayerPrefsLoad(); }

void MenuManager::PlayerPrefsLoad() {
    // A level count below 1 would leave the list without its template's level: the menu plays on
    // with one level and says so.
    if (levelMax < 1) {
        skipper::Log::error("Brev::MenuManager on " + owner().describe() + ": levelMax must be 1 or more, got " +
                            std::to_string(levelMax) + "; using 1");
        levelMax = 1;
    }
    // The seeding and unlocking of one menu start are one change of the store.
    std::optional<skipper::PreferenceTransaction> seeding(std::in_place);
    // Written at every start, unlike the keys below, because the member decides the count: the
    // unlock loop and btnStart read it back from the store. The hasKey tests below keep earlier
    // progress.
    PreferenceStore::setInt(K::kLevelMax, levelMax);
    if (!PreferenceStore::hasKey(K::kSound)) PreferenceStore::setInt(K::kSound, 1);
    if (!PreferenceStore::hasKey(K::kScores)) PreferenceStore::setInt(K::kScores, 0);
    if (!PreferenceStore::hasKey(K::kLevelCurrent)) PreferenceStore::setInt(K::kLevelCurrent, 0);
    // Level 1 gets its 0 before the loop, which would otherwise store -1 and leave the first level
    // locked.
    if (!PreferenceStore::hasKey(K::levelStars(1))) PreferenceStore::setInt(K::levelStars(1), 0);

    // One level unlocked per won level and menu start.
    for (int n = 1; n <= levelMax; ++n) {
        const std::string key = K::levelStars(n);
        // With stars 2, -1, -1 the pass gives 2, 0, -1: level 2 opens at n = 1, and at n = 2 its
        // fresh 0 is not a win, so level 3 stays locked. The last level has no successor to open.
        if (!PreferenceStore::hasKey(key)) {
            PreferenceStore::setInt(key, -1);
        } else if (PreferenceStore::getInt(key) >= 1 && n != PreferenceStore::getInt(K::kLevelMax) &&
                   PreferenceStore::getInt(K::levelStars(n + 1)) == -1) {
            PreferenceStore::setInt(K::levelStars(n + 1), 0);
        }
    }
    seeding.reset();

    // A single level needs no list, since btnStart then goes straight into it.
    if (levelMax != 1) {
        levelBtns.assign(size_t(levelMax), {});
        // Only the copies get a number and label below, so the template must already carry those
        // of level 1.
        levelBtns.at(0) = goButtonLevel->getComponent<LevelBtn>();
        // The template is copied as it stands for every further level: written and checked once.
        const auto copies = skipper::SceneFile::instantiate(goButtonLevel, goPanelLevels, size_t(levelMax - 1));
        for (int j = 2; j <= levelMax; ++j) {
            // Copies start at level 2, hence the two offsets: with levelMax 6 there are five
            // copies, and level 4 is copies[2] and levelBtns[3].
            const auto& copy = copies.at(size_t(j - 2));
            copy->setName(SceneNames::levelButton(j));
            auto button = copy->getComponent<LevelBtn>();
            button->nLevel = j;
            button->text->text = std::to_string(j);
            copy->transform().setLocalScale({1, 1, 1});
            levelBtns.at(size_t(j - 1)) = button;
        }
        LoadLevelButtons();
    }

    // The stored switch, not "sound" alone: a player who silenced the game keeps it silent, and
    // the speaker shows what is heard.
    const bool on = SoundSetting::on();
    cameraAudioListener->setEnabled(on);
    if (imgSoundBtn) imgSoundBtn->picture = on ? spSoundOn : spSoundOff;
}

// Expects levelBtns to hold levelMax entries, because at() throws past the end. A stored 7 shows
// as 3 stars and a stored -5 as locked.
void MenuManager::LoadLevelButtons() {
    // A tampered count shows as the nearest one a button can show, so every button is set.
    for (int i = 0; i < levelMax; ++i)
        levelBtns.at(size_t(i))->SetStars(PreferenceStore::getIntWithin(K::levelStars(i + 1), -1, 3));
}

void MenuManager::onFrame() {
    // With the shop closed both buttons keep the state they last had.
    if (!popupShop->activeInHierarchy()) return;
    const bool changing = bool(shopManager->changeFerryRoutine);
    buttonBackMenu->setActive(!changing);
    buttonStartLvl->setActive(!changing);
}

void MenuManager::btnStart() {
    skipper::Time::setTimeScale(1);
    if (PreferenceStore::getInt(K::kLevelMax) == 1) {
        PreferenceStore::setInt(K::kLevelCurrent, 1);
        textLoading->setActive(true);
        skipper::SceneManager::load(SceneNames::kSceneGame);
        return;
    }
    // A press during a vessel change is dropped, not queued, so the shop stays open until a later
    // press.
    if (ShopManager::Instance()->changeFerryRoutine) return;
    popupLevels->setActive(true);
    popupShop->setActive(false);
    controllTuch->setActive(false);
}

// Takes n as it comes, with no check of range or lock, so the caller must pass an open level.
void MenuManager::btnLevel(int n) {
    skipper::Log::info(levelLoadedLine(n));
    skipper::Time::setTimeScale(1);
    PreferenceStore::setInt(K::kLevelCurrent, n);
    textLoadingLevel->setActive(true);
    skipper::SceneManager::load(SceneNames::kSceneGame);
}

void MenuManager::btnSoundOnOff() {
    // The switch turns what is heard: off when sound is on, on when it is off.
    const bool on = !SoundSetting::on();
    // The new value is worked out before storing, since SoundSetting::on() reports it from here
    // on.
    SoundSetting::store(on);
    imgSoundBtn->picture = on ? spSoundOn : spSoundOff;
    skipper::Scene::find(SceneNames::kMainCamera)->getComponent<skipper::AudioListener>()->setEnabled(on);
}

void MenuManager::OpenPrivacyPolicy() { PrivacyPolicy::open(); }

void MenuManager::btnQuit() { skipper::Application::quit(); }

}  // namespace Brev

SKIPPER_TYPE(Brev::MenuManager, "Brev::MenuManager") {
    using Brev::MenuManager;
    type.base<skipper::Behaviour>();
    type.field("levelMax", &MenuManager::levelMax);
    type.field("popupLevels", &MenuManager::popupLevels);
    type.field("textLoading", &MenuManager::textLoading);
    type.field("textLoadingLevel", &MenuManager::textLoadingLevel);
    type.field("popupShop", &MenuManager::popupShop);
    type.field("imgSoundBtn", &MenuManager::imgSoundBtn);
    type.field("spSoundOn", &MenuManager::spSoundOn);
    type.field("spSoundOff", &MenuManager::spSoundOff);
    type.field("goPanelLevels", &MenuManager::goPanelLevels);
    type.field("goButtonLevel", &MenuManager::goButtonLevel);
    type.field("levelBtns", &MenuManager::levelBtns);
    type.field("cameraAudioListener", &MenuManager::cameraAudioListener);
    type.field("controllTuch", &MenuManager::controllTuch);
    type.field("buttonStartLvl", &MenuManager::buttonStartLvl);
    type.field("buttonBackMenu", &MenuManager::buttonBackMenu);
    type.field("shopManager", &MenuManager::shopManager);
    type.op("btnStart", &MenuManager::btnStart);
    type.op("btnLevel", &MenuManager::btnLevel);
    type.op("btnSoundOnOff", &MenuManager::btnSoundOnOff);
    type.op("OpenPrivacyPolicy", &MenuManager::OpenPrivacyPolicy);
    type.op("btnQuit", &MenuManager::btnQuit);
}
