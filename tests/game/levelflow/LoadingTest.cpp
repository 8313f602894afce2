// The loading bar, the panel-watching buttons and the timed destroyer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/levelflow/Destroyer.h"
#include "game/levelflow/FakeLoading.h"
#include "game/levelflow/ShowHide.h"
#include "game/vocabulary/SceneNames.h"
#include "support/World.h"

using skipper::Handle;
using skipper::Scene;
using skipper::SceneObject;
using skipper::Time;

namespace {

// Reads the bar after every frame's behaviours, and lives on across the load it triggers.
struct BarWatch : skipper::Behaviour {
    // Starts at -1, so a bar that was never read does not pass for one standing at 0.
    float percent = -1;
    std::string label;
    float fill = -1;
    void onLateFrame() override {
        // Once the menu has replaced the loading scene there is no bar to find, and the fields
        // keep their last reading. The tests compare that reading after the load.
        if (auto bar = Scene::findObjectOfType<Brev::FakeLoading>()) {
            percent = bar->percent;
            label = bar->textProgress->text;
            fill = bar->imageProgressBar->fillAmount;
        }
    }
};

// Runs the loading scene with a single object registered in place of the menu, so finding that
// object is the whole check for the menu having opened.
class Loading : public ::testing::Test {
protected:
    void SetUp() override {
        skipper::SceneManager::registerScene(SceneNames::kSceneMenu, [] { SceneObject::create("MenuStandIn"); });
        world.load(SceneNames::kSceneLoading);
        auto watcher = SceneObject::create("BarWatch");
        // Without this the watcher would go with the loading scene, and its last reading with it.
        watcher->markSurvivesSceneLoads();
        watch = watcher->addComponent<BarWatch>();
    }
    void TearDown() override {
        // Scene registrations are kept by name outside the fixture, so the real menu is put back
        // for whichever test loads it next.
        skipper::SceneManager::registerScene(SceneNames::kSceneMenu,
                                             skipper::SceneFile::prepareScene(SceneNames::kSceneMenu));
    }
    bool menuLoaded() const { return bool(Scene::find("MenuStandIn")); }

    skipper::test::World world;
    Handle<BarWatch> watch;
};

TEST_F(Loading, TheBarStandsAtZeroUntilItsFirstSpeedThenOpensTheMenuOnTheFrameItPassesFull) {
    world.step();
    EXPECT_EQ(watch->label, "LOADING...0%");
    EXPECT_EQ(watch->fill, 0);
    // No speed is chosen before the accumulator passes 1, at least 1 / 1.5 s of frames.
    world.stepSeconds(0.6f);
    EXPECT_EQ(watch->percent, 0);

    int frames = 0;
    float last = 0;
    // At most 3600 frames, so a bar that stalls ends in the ASSERT below and not in an endless
    // loop.
    while (!menuLoaded() && frames < 60 * 60) {
        world.step();
        ++frames;
        EXPECT_GE(watch->percent, last);
        last = watch->percent;
        // Holds on the last frame too, where percent is above 1, so the fill must not be clamped.
        EXPECT_EQ(watch->fill, watch->percent);
        // The number is cut off, not rounded: 0.256 reads as 25% and 0.999 as 99%.
        EXPECT_EQ(watch->label, "LOADING..." + std::to_string(int(std::trunc(watch->percent * 100))) + "%");
        // Still loading exactly while progress has not passed the loading time.
        EXPECT_EQ(menuLoaded(), watch->percent > 1) << "frame " << frames << ", " << watch->percent;
    }
    ASSERT_TRUE(menuLoaded());
    EXPECT_EQ(skipper::SceneManager::activeSceneName(), SceneNames::kSceneMenu);
}

TEST_F(Loading, AFrozenTimeScaleHoldsTheBar) {
    world.stepSeconds(2);
    const float before = watch->percent;
    Time::setTimeScale(0);
    // The same span at scale 1 below is enough to open the menu, so it is the scale that holds the
    // bar here, not a lack of frames.
    world.stepSeconds(20);
    EXPECT_EQ(watch->percent, before);
    EXPECT_FALSE(menuLoaded());
    Time::setTimeScale(1);
    world.stepSeconds(20);
    EXPECT_TRUE(menuLoaded());
}

TEST_F(Loading, ABarGivenNoTimeShowsZeroPerCentAndOpensTheMenuOnceItMoves) {
    Scene::findObjectOfType<Brev::FakeLoading>()->fakeLoadingTime = 0;
    while (!menuLoaded() && Time::time() < 10) {
        world.step();
        if (!menuLoaded()) {
            EXPECT_EQ(watch->label, "LOADING...0%");
        }
    }
    EXPECT_TRUE(menuLoaded());
    EXPECT_EQ(watch->label, "LOADING...0%");  // infinity has no whole number of per cent
}

// Not inverted, the buttons show when at least one panel is open, and an empty list counts as none
// open. Inverted, the buttons stay shown in every row and the image changes instead: it takes
// touches only while no panel is open.
TEST(ShowHide, ButtonsFollowWhetherAnyPanelIsOpenAndInvertedTheImageTakesTouchesWhenNoneIs) {
    const struct {
        int panels, open;
        bool invert;
        bool buttonsShown, imageTouches;
    } cases[] = {
        {0, 0, false, false, true}, {2, 1, false, true, true}, {2, 2, false, true, true}, {2, 0, false, false, true},
        {0, 0, true, true, true},   {2, 1, true, true, false}, {2, 0, true, true, true},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.panels) + " panels, " + std::to_string(c.open) + " open" +
                     (c.invert ? ", inverted" : ""));
        skipper::test::World world;
        auto root = SceneObject::create("Menu");
        auto watcher = root->addComponent<Brev::ShowHide>();
        for (int i = 0; i < c.panels; ++i) {
            auto panel = SceneObject::create("Panel" + std::to_string(i), root);
            panel->setActive(i < c.open);
            watcher->menu.push_back(panel);
        }
        auto btn1 = SceneObject::create("Btn1", root), btn2 = SceneObject::create("Btn2", root);
        // The buttons start in the state they should leave, so each case shows a change.
        btn1->setActive(!c.buttonsShown || c.invert);
        btn2->setActive(!c.buttonsShown || c.invert);
        watcher->btn1 = btn1;
        watcher->btn2 = btn2;
        auto img = SceneObject::create("Img", root)->addComponent<skipper::UiImage>();
        // Inverted, the image starts opposite to what is expected: with 1 of 2 panels open it
        // starts taking touches and must stop. Not inverted, it starts at true and must stay so.
        img->raycastTarget = !c.imageTouches || !c.invert;
        watcher->img = img;
        watcher->invert = c.invert;
        world.step();
        EXPECT_EQ(btn1->activeSelf(), c.buttonsShown);
        EXPECT_EQ(btn2->activeSelf(), c.buttonsShown);
        EXPECT_EQ(img->raycastTarget, c.imageTouches);
    }
}

// At scale 1 each frame takes 1/16 off a life of 1, so 16 frames bring it to 0; at scale 0.5 each
// takes 1/32, so it needs 32. The object must still stand at exactly 0 and go on the next frame,
// when life is below it.
TEST(Destroyer, TheObjectGoesOnTheFirstFrameAfterItsLifeNotWhenItReachesZero) {
    const struct {
        float scale;
        int framesToZero;
    } cases[] = {{1, 16}, {0.5f, 32}};
    for (auto c : cases) {
        SCOPED_TRACE("time scale " + std::to_string(c.scale));
        skipper::test::World world;
        Time::setTimeScale(c.scale);
        auto object = SceneObject::create("Spark");
        object->addComponent<Brev::Destroyer>()->life = 1;
        const float dt = 1.0f / 16;  // exact in binary, so life reaches exactly 0
        world.step(c.framesToZero, dt);
        EXPECT_TRUE(object);
        world.step(1, dt);
        EXPECT_FALSE(object);
    }
}

}  // namespace
