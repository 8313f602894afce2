/*
 * Shows one level's state on its button and starts that level when clicked. SetStars chooses
 * between the locked and unlocked look and enables or disables the button to match, so a locked
 * level cannot be clicked. LoadLevel hands the number to the level scene through the preference
 * store.
 */
#include "game/levelflow/LevelBtn.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/levelflow/MenuManager.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"

namespace Brev {

namespace {
constexpr int kStarSlots = 3;
}

void LevelBtn::LoadLevel() {
    // The time scale may still be 0 from a frozen level, and the new one would then start frozen.
    skipper::Time::setTimeScale(1);
    // Must come before the load, since the level scene plays the stored level.
    skipper::PreferenceStore::setInt(ProgressKeys::kLevelCurrent, nLevel);
    skipper::Log::info(MenuManager::levelLoadedLine(nLevel));
    skipper::SceneManager::load(SceneNames::kSceneGame);
}

void LevelBtn::SetStars(int n) {
    if (n == -1) {
        getComponent<skipper::UiImage>()->picture = imgBtnLocked;
        imageBlock->setActive(true);
        for (int i = 0; i < kStarSlots; ++i) {
            starsLocked.at(i)->setActive(false);
            stars.at(i)->setActive(false);
        }
        getComponent<skipper::Button>()->setEnabled(false);
        text->text.clear();
        return;
    }
    getComponent<skipper::Button>()->setEnabled(true);
    getComponent<skipper::UiImage>()->picture = imgBtn;
    // With n = 1, slot 0 swaps its empty star for a lit one, and the loop below unlights slots 1
    // and 2. An n above the array length makes at() throw.
    for (int i = 0; i < n; ++i) {
        starsLocked.at(i)->setActive(false);
        stars.at(i)->setActive(true);
    }
    if (n <= 2)
        for (int i = n; i < kStarSlots; ++i) stars.at(i)->setActive(false);
    text->text = std::to_string(nLevel);
}

}  // namespace Brev

SKIPPER_TYPE(Brev::LevelBtn, "Brev::LevelBtn") {
    using Brev::LevelBtn;
    type.base<skipper::Behaviour>();
    type.field("nLevel", &LevelBtn::nLevel);
    type.field("text", &LevelBtn::text);
    type.field("imgBtn", &LevelBtn::imgBtn);
    type.field("imgBtnLocked", &LevelBtn::imgBtnLocked);
    type.field("stars", &LevelBtn::stars);
    type.field("starsLocked", &LevelBtn::starsLocked);
    type.field("imageBlock", &LevelBtn::imageBlock);
    type.op("LoadLevel", &LevelBtn::LoadLevel);
    type.op("SetStars", &LevelBtn::SetStars);
}
