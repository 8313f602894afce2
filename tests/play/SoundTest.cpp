// Sound a player can hear and switch: the menu plays the harbour and ticks on every button press;
// the speaker's choice holds in the level too.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scenefile/SceneFile.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"
#include "support/MenuWorld.h"

namespace {
// Swaps in a recording audio device around each test. `device` is a plain pointer to the object
// that setCurrent took over, so it may be read only while that device is current, until TearDown
// puts `previous` back.
class MenuSound : public skipper::test::MenuWorld {
protected:
    void SetUp() override {
        device = new skipper::NullAudioDevice();
        previous = skipper::AudioDevice::setCurrent(std::unique_ptr<skipper::AudioDevice>(device));
        // The recorder has to be current before the menu loads: the harbour starts with that load,
        // and playsOf would otherwise miss it.
        MenuWorld::SetUp();
    }
    void TearDown() override {
        MenuWorld::TearDown();
        skipper::AudioDevice::setCurrent(std::move(previous));
    }
    int playsOf(const std::string& clip) const {
        int n = 0;
        for (const auto& p : device->plays()) n += p.clip == clip;
        return n;
    }
    skipper::NullAudioDevice* device = nullptr;
    std::unique_ptr<skipper::AudioDevice> previous;
};
}  // namespace

TEST_F(MenuSound, TheMenuPlaysTheHarbourAndTicksOnEveryPress) {
    EXPECT_EQ(playsOf("harbour"), 1) << "the ambience starts with the menu";
    click("BtnShop");
    click("BtnShopBack");
    EXPECT_EQ(playsOf("click"), 2);
}

TEST_F(MenuSound, TheSwitchHoldsInTheLevel) {
    for (bool silenced : {true, false}) {
        SCOPED_TRACE(silenced ? "silenced" : "sound on");
        loadMenu();
        // Taps only when the listener is in the opposite state to the one wanted: enabled while
        // `silenced` is true, or disabled while it is false.
        if (silenced == bool(skipper::Scene::find("Main Camera")->getComponent<skipper::AudioListener>()->enabled()))
            click("BtnSound");
        skipper::PreferenceStore::setInt(ProgressKeys::kLevelCurrent, 1);
        // MenuWorld::SetUp registered a "Game" that creates a single bare object, with no Main
        // Camera to ask, so the scene from the file takes its place.
        skipper::SceneManager::registerScene(SceneNames::kSceneGame, skipper::SceneFile::prepareScene("Game"));
        world.load(SceneNames::kSceneGame);
        world.step();
        EXPECT_EQ(skipper::Scene::find("Main Camera")->getComponent<skipper::AudioListener>()->enabled(), !silenced);
    }
}
