// The main menu in its scene: seeding and unlocking, the level list built from one template,
// starting levels, the start button beside the shop, the sound switch, the privacy page, quitting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/levelflow/LevelBtn.h"
#include "game/levelflow/MenuManager.h"
#include "game/levelflow/PrivacyPolicy.h"
#include "game/shop/ShopManager.h"
#include "game/vocabulary/ProgressKeys.h"
#include "support/MenuWorld.h"

using skipper::PreferenceStore;
using skipper::Scene;
using skipper::Time;
using skipper::test::activeObject;
using skipper::test::anyObject;
namespace K = ProgressKeys;

namespace {

// Objects are looked up again on every call and no handle is kept, because a reload of the menu
// replaces them all.
class Menu : public skipper::test::MenuWorld {
protected:
    skipper::Handle<Brev::MenuManager> menu() const { return Scene::findObjectOfType<Brev::MenuManager>(); }
    skipper::Handle<ShopManager> shop() const { return Scene::findObjectOfType<ShopManager>(); }

    // What a level button shows.
    struct Shown {
        std::string label, picture;
        int lit = 0, emptySlots = 0;
        bool lock = false, clickable = false;
    };
    // Reads a button from its components alone, so it works while the level list is closed. That
    // is why the stars are counted by their own active flag: inside a closed popup nothing is
    // active in the hierarchy.
    Shown shown(int level) const {
        auto button = anyObject(level == 1 ? "btnLevel1" : "btnLevel" + std::to_string(level));
        auto b = button->getComponent<Brev::LevelBtn>();
        Shown s;
        s.label = b->text->text;
        s.picture = button->getComponent<skipper::UiImage>()->picture.name;
        for (int i = 0; i < 3; ++i) {
            s.lit += b->stars.at(i)->activeSelf();
            s.emptySlots += b->starsLocked.at(i)->activeSelf();
        }
        s.lock = b->imageBlock->activeSelf();
        s.clickable = button->getComponent<skipper::Button>()->enabled();
        return s;
    }
    // Lit stars and empty slots always make up three: a level with 2 stars shows 2 lit and 1
    // empty.
    void expectUnlocked(int level, int stars) const {
        SCOPED_TRACE("level " + std::to_string(level));
        Shown s = shown(level);
        EXPECT_EQ(s.label, std::to_string(level));
        EXPECT_EQ(s.picture, "button_blue");
        EXPECT_EQ(s.lit, stars);
        EXPECT_EQ(s.emptySlots, 3 - stars);
        EXPECT_FALSE(s.lock);
        EXPECT_TRUE(s.clickable);
    }
    // A locked button shows neither lit stars nor empty slots, so it differs from an open level
    // with 0 stars, which shows three empty slots.
    void expectLocked(int level) const {
        SCOPED_TRACE("level " + std::to_string(level));
        Shown s = shown(level);
        EXPECT_EQ(s.label, "");
        EXPECT_EQ(s.picture, "button");
        EXPECT_EQ(s.lit + s.emptySlots, 0);
        EXPECT_TRUE(s.lock);
        EXPECT_FALSE(s.clickable);
    }
    // The shipped menu with another level count.
    static nlohmann::json menuWithLevelMax(int levelMax) {
        // Only the parsed copy is changed; the scene file on disk stays as it is.
        auto doc = skipper::test::sceneDocument("mainmenu/MenuUi.json");
        for (auto& o : doc["objects"])
            if (o.contains("components"))
                for (auto& c : o["components"])
                    if (c["type"] == "Brev::MenuManager") c["fields"]["levelMax"] = levelMax;
        auto menu = skipper::test::menuDocument();
        // The part is removed by its place in the include list. If the order of that list changes,
        // this index must change with it, or the unchanged UI part would be loaded beside the
        // edited one.
        menu["include"].erase(2);  // the changed UI part comes as the menu's own objects instead
        menu["objects"] = doc["objects"];
        return menu;
    }
    // A failed ASSERT leaves only this helper; the test that called it runs on.
    void openLevelList() {
        click("BtnPlay");
        ASSERT_TRUE(activeObject("PopupLevels"));
    }
};

TEST_F(Menu, ANewInstallationSeedsTheStoreAndListsTenLevelsOnlyTheFirstOpen) {
    EXPECT_EQ(PreferenceStore::getInt(K::kLevelMax), 10);
    EXPECT_EQ(PreferenceStore::getInt(K::kSound), 1);
    // Where 0 is expected, the key itself is checked as well, so the test shows that the value was
    // written and not merely read as 0.
    EXPECT_TRUE(PreferenceStore::hasKey(K::kScores));
    EXPECT_EQ(PreferenceStore::getInt(K::kScores), 0);
    EXPECT_TRUE(PreferenceStore::hasKey(K::kLevelCurrent));
    EXPECT_EQ(PreferenceStore::getInt(K::kLevelCurrent), 0);
    EXPECT_TRUE(PreferenceStore::hasKey(K::levelStars(1)));
    EXPECT_EQ(PreferenceStore::getInt(K::levelStars(1)), 0);
    // In the store -1 means locked, while 0 means open with no stars yet. Level 1 is the only one
    // seeded as open, and no key is written past the level count.
    for (int n = 2; n <= 10; ++n) EXPECT_EQ(PreferenceStore::getInt(K::levelStars(n)), -1) << n;
    EXPECT_FALSE(PreferenceStore::hasKey(K::levelStars(11)));

    // The copies stand after the template, named and numbered in order, each its own level.
    auto panel = anyObject("PanelLevels");
    // The template counts as the first of the ten, so nine copies are made.
    ASSERT_EQ(panel->children().size(), 10u);
    EXPECT_EQ(panel->children()[0]->name(), "btnLevel1");
    // Buttons count from 1 and both lists from 0: btnLevel2 stands at index 1 in the panel and in
    // levelBtns.
    for (int j = 2; j <= 10; ++j) {
        EXPECT_EQ(panel->children()[size_t(j - 1)]->name(), "btnLevel" + std::to_string(j));
        EXPECT_EQ(menu()->levelBtns.at(size_t(j - 1))->nLevel, j);
        EXPECT_EQ(menu()->levelBtns.at(size_t(j - 1))->object(),
                  skipper::Handle<skipper::SceneObject>(panel->children()[size_t(j - 1)]));
    }
    expectUnlocked(1, 0);
    for (int n = 2; n <= 10; ++n) expectLocked(n);

    // A locked level's button does nothing; the grid puts no two buttons on one spot.
    openLevelList();
    click("btnLevel3");
    EXPECT_FALSE(levelLoaded());
    // If the buttons shared a spot, the touch above might have landed on another level's button
    // and proved nothing about level 3.
    EXPECT_NE(centreOf("btnLevel2"), centreOf("btnLevel3"));
    EXPECT_EQ(PreferenceStore::getInt(K::kLevelCurrent), 0);
}

TEST_F(Menu, AWonLevelOpensTheNextAtTheNextMenuStartOneLevelPerWin) {
    // One star is as good as three for opening the next level. Each pass starts from an empty
    // store, so no pass sees a level opened by the one before.
    for (int stars : {1, 2, 3}) {
        SCOPED_TRACE("stars " + std::to_string(stars));
        PreferenceStore::deleteAll();
        loadMenu();
        PreferenceStore::setInt(K::levelStars(1), stars);  // as a win writes it
        // Writing the stars opens nothing by itself; level 2 changes from -1 to 0 when the menu is
        // loaded again.
        EXPECT_EQ(PreferenceStore::getInt(K::levelStars(2)), -1);
        loadMenu();
        expectUnlocked(1, stars);
        expectUnlocked(2, 0);
        expectLocked(3);
        // Level 2 was opened just now and holds 0 stars, so the unlocking stops there and does not
        // run on to level 3.
        EXPECT_EQ(PreferenceStore::getInt(K::levelStars(3)), -1);
    }
    // A win on level 2 opens level 3 only at the following start.
    PreferenceStore::setInt(K::levelStars(2), 2);
    EXPECT_EQ(PreferenceStore::getInt(K::levelStars(3)), -1);
    loadMenu();
    expectUnlocked(2, 2);
    expectUnlocked(3, 0);
    expectLocked(4);
}

// Stars no button can show (a tampered file) show as the nearest count, said with the key; every
// button of the list is still built and set.
TEST_F(Menu, StoredStarsOutsideTheirRangeShowAsTheNearestCountAndTheListIsWhole) {
    // Counts above 3 show as 3 stars, and anything below -1 shows as locked. The two ends of int
    // are included, so a value must be limited without arithmetic that could overflow.
    const struct { int stored, shown; } cases[] = {{7, 3}, {4, 3}, {INT_MAX, 3}, {-2, -1}, {-5, -1}, {INT_MIN, -1}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stored);
        // With level 1 won, a -1 in level 2 would be opened by this load. A -2 or -5 is not taken
        // for that -1: the level stays locked and its value is left alone.
        PreferenceStore::setInt(K::levelStars(1), 1);
        PreferenceStore::setInt(K::levelStars(2), c.stored);
        world.clearLog();
        loadMenu();
        EXPECT_EQ(world.countLevel(skipper::LogLevel::Error), 0) << world.log().back().text;
        // One message for each load, naming the key and the value as stored, and none of them at
        // error level.
        EXPECT_EQ(world.countLogged("key \"levelStars2\" holds " + std::to_string(c.stored) + ","), 1);
        EXPECT_EQ(PreferenceStore::getInt(K::levelStars(2)), c.stored) << "the store keeps what it holds";
        expectUnlocked(1, 1);
        if (c.shown < 0)
            expectLocked(2);
        else
            expectUnlocked(2, c.shown);
        ASSERT_EQ(anyObject("PanelLevels")->children().size(), 10u);
        // The last button is checked because a bad value in level 2 must not stop the list from
        // being built to its end.
        expectLocked(10);
    }
}

TEST_F(Menu, LevelsAddedAboveWonOnesAreLockedFirstAndOpenAtTheFollowingStart) {
    // Six levels, all won, then the menu lists ten: level 7 has no key when level 6 is examined.
    PreferenceStore::deleteAll();
    // The first load finds level 6 won but no key for level 7, so it only writes -1 to levels 7 to
    // 10. The second load finds that -1 after a won level and turns it into 0.
    for (int n = 1; n <= 6; ++n) PreferenceStore::setInt(K::levelStars(n), 3);
    loadMenu();
    for (int n = 7; n <= 10; ++n) EXPECT_EQ(PreferenceStore::getInt(K::levelStars(n)), -1) << n;
    expectLocked(7);
    loadMenu();
    expectUnlocked(7, 0);
    expectLocked(8);
    // A store in which every level holds stars is left as it is.
    for (int n = 1; n <= 10; ++n) PreferenceStore::setInt(K::levelStars(n), 2);
    // With all ten levels won there is no eleventh to open, and the last level must pass through
    // the unlocking unchanged.
    loadMenu();
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(PreferenceStore::getInt(K::levelStars(n)), 2) << n;
}

TEST_F(Menu, AnOpenLevelsButtonStartsItsOwnLevelRunning) {
    // Two ways to an open level: level 2 is opened by the load because level 1 has a star, while
    // level 3 is written as open directly.
    PreferenceStore::setInt(K::levelStars(1), 1);
    PreferenceStore::setInt(K::levelStars(3), 0);
    loadMenu();
    const struct {
        const char* button;
        int level;
    } cases[] = {{"btnLevel1", 1}, {"btnLevel2", 2}, {"btnLevel3", 3}};
    for (auto c : cases) {
        SCOPED_TRACE(c.button);
        // The click of the pass before has replaced the menu with the level, so each pass needs a
        // new one.
        loadMenu();
        openLevelList();
        world.clearLog();
        // Time is frozen first, so the 1 read after the click shows that starting a level sets the
        // scale and did not just find it so.
        Time::setTimeScale(0);
        click(c.button);
        EXPECT_TRUE(levelLoaded());
        EXPECT_EQ(PreferenceStore::getInt(K::kLevelCurrent), c.level);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(world.countLogged(Brev::MenuManager::levelLoadedLine(c.level)), 1);
    }
    // btnLevel shows its loading label before the level replaces the menu.
    loadMenu();
    // The operation is called directly and does not go through the button, so it starts level 4
    // although the store still holds -1 for it.
    call("CanvasMenu", "Brev::MenuManager", "btnLevel", 4);
    EXPECT_TRUE(activeObject("TextLoadingLevel"));
    EXPECT_FALSE(activeObject("TextLoading"));
    EXPECT_EQ(PreferenceStore::getInt(K::kLevelCurrent), 4);
    // The load waits for the next frame. The labels can be checked only before this step, while
    // the menu still stands.
    world.step();
    EXPECT_TRUE(levelLoaded());
}

TEST_F(Menu, WithOneLevelStartGoesStraightIntoLevelOneAndTheTemplateIsLeftAsTheSceneHasIt) {
    PreferenceStore::setInt(K::levelStars(1), 2);
    useMenu(menuWithLevelMax(1));

    EXPECT_EQ(PreferenceStore::getInt(K::kLevelMax), 1);
    // With one level no copies are made, and the template is the only child.
    EXPECT_EQ(anyObject("PanelLevels")->children().size(), 1u);
    EXPECT_FALSE(anyObject("Star1")->activeSelf());  // the stored 2 stars were not shown
    // With a single level there is nothing to choose, so the start writes level 1 and shows
    // TextLoading where it would otherwise open PopupLevels. Choosing a level from the list shows
    // TextLoadingLevel instead.
    call("CanvasMenu", "Brev::MenuManager", "btnStart");
    EXPECT_TRUE(activeObject("TextLoading"));
    EXPECT_FALSE(activeObject("PopupLevels"));
    EXPECT_EQ(PreferenceStore::getInt(K::kLevelCurrent), 1);
    world.step();
    EXPECT_TRUE(levelLoaded());
}

TEST_F(Menu, ALevelCountBelowOneIsReportedAndPlayedAsOneLevel) {
    // Both counts are replaced by 1, in the store as well, and the menu then starts level 1 as a
    // menu with one level does. The message gives the count as it was configured.
    for (int count : {0, -3}) {
        SCOPED_TRACE("levelMax " + std::to_string(count));
        world.clearLog();
        useMenu(menuWithLevelMax(count));
        EXPECT_TRUE(world.logged("levelMax must be 1 or more, got " + std::to_string(count)));
        EXPECT_EQ(PreferenceStore::getInt(K::kLevelMax), 1);
        call("CanvasMenu", "Brev::MenuManager", "btnStart");
        world.step();
        EXPECT_TRUE(levelLoaded());
        EXPECT_EQ(PreferenceStore::getInt(K::kLevelCurrent), 1);
    }
}

TEST_F(Menu, StartBesideTheShopWaitsForAVesselChangeAndTheShopsButtonsHideMeanwhile) {
    world.stepSeconds(3);  // the first vessel has risen
    click("BtnShop");
    ASSERT_TRUE(activeObject("PopupShop"));
    EXPECT_TRUE(activeObject("BtnShopStart"));
    EXPECT_TRUE(activeObject("BtnShopBack"));

    click("BtnNextVessel");
    // The routine handle is true while a vessel change runs, and both the shop's buttons and
    // btnStart depend on it.
    ASSERT_TRUE(shop()->changeFerryRoutine);
    EXPECT_FALSE(activeObject("BtnShopStart"));
    EXPECT_FALSE(activeObject("BtnShopBack"));
    Time::setTimeScale(0.5f);
    // BtnShopStart is hidden now, so the operation is called directly. It still sets the time
    // scale back to 1, but neither opens the level list nor closes the shop.
    call("CanvasMenu", "Brev::MenuManager", "btnStart");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(activeObject("PopupLevels"));
    EXPECT_TRUE(activeObject("PopupShop"));

    // Bounded at 600 frames, so a change that never ends fails in the ASSERT and does not hang the
    // test.
    for (int i = 0; i < 600 && shop()->changeFerryRoutine; ++i) world.step();
    ASSERT_FALSE(shop()->changeFerryRoutine);
    // The buttons come back in a frame that finds the change over, so one more frame is run before
    // they are checked.
    world.step();
    EXPECT_TRUE(activeObject("BtnShopStart"));
    EXPECT_TRUE(activeObject("BtnShopBack"));
    click("BtnShopStart");
    EXPECT_TRUE(activeObject("PopupLevels"));
    EXPECT_FALSE(activeObject("PopupShop"));
    EXPECT_FALSE(activeObject("SwipeArea"));
    EXPECT_FALSE(levelLoaded());
}

// The switch turns what is heard, and what it last chose holds at the next start, shown by the
// speaker from the first frame.
TEST_F(Menu, TheSoundSwitchTurnsTheSoundAndItsChoiceHoldsAtTheNextStart) {
    // These are functions and not stored handles because loadMenu() below replaces both the camera
    // and the button.
    auto listener = [] { return Scene::find("Main Camera")->getComponent<skipper::AudioListener>(); };
    auto picture = [] { return Scene::find("BtnSound")->getComponent<skipper::UiImage>()->picture.name; };
    EXPECT_TRUE(listener()->enabled());
    EXPECT_EQ(picture(), "sound_on") << "a new installation plays sound and says so";
    const struct {
        // The value expected in the switch's key after the press. Whatever the field's name
        // suggests, 1 is the state that is heard and 0 the silent one.
        int pause;
        const char* picture;
        bool heard;
    } presses[] = {{0, "sound_off", false}, {1, "sound_on", true}, {0, "sound_off", false}};
    for (auto p : presses) {
        click("BtnSound");
        EXPECT_EQ(PreferenceStore::getInt(K::kSoundSwitch), p.pause);
        EXPECT_EQ(picture(), p.picture);
        EXPECT_EQ(listener()->enabled(), p.heard);
    }
    loadMenu();
    EXPECT_FALSE(listener()->enabled()) << "silenced stays silenced at the next start";
    EXPECT_EQ(picture(), "sound_off");
    // The choice is kept under a key of its own, so a reader of kSound cannot tell that the player
    // has silenced the game.
    EXPECT_EQ(PreferenceStore::getInt(K::kSound), 1) << "\"sound\" itself is never changed";
    // Without "Main Camera" the switch writes and shows, then stops with an error.
    skipper::SceneObject::destroy(Scene::find("Main Camera"));
    // The destroyed camera is given a frame to be gone, so that the lookup by name in the call
    // below finds nothing.
    world.step();
    world.clearLog();
    call("CanvasMenu", "Brev::MenuManager", "btnSoundOnOff");
    // The last press left 0 here, so the 1 shows that the store and the picture are changed before
    // the missing camera stops the operation.
    EXPECT_EQ(PreferenceStore::getInt(K::kSoundSwitch), 1);
    EXPECT_EQ(picture(), "sound_on");
    EXPECT_TRUE(world.logged("no object named \"Main Camera\""));
}

TEST_F(Menu, ThePrivacyButtonOpensThePageShippedWithTheGame) {
    click("BtnPrivacy");
    const std::string url = skipper::Application::lastOpenedUrl();
    auto page = PrivacyPolicy::locate();
    // locate() may come back empty, so this must hold before the page is dereferenced.
    ASSERT_TRUE(page);
    EXPECT_EQ(url, PrivacyPolicy::fileAddress(*page));
    EXPECT_TRUE(world.logged("open web address: " + url));
    // The file is opened and read as well, since a well-formed address could still lead to a
    // missing or wrong page.
    std::ifstream in(*page);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Privacy Policy"), std::string::npos);
}

// An installed game keeps its pages beside its scenes: run from any folder with the scenes found
// through $SKIPPER_SCENES_DIR, the page is found there too; and the page says what the game does
// about adverts (an interstitial may come in the middle of a crossing).
TEST(PrivacyPage, IsFoundBesideTheScenesWhereverTheGameRuns) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const fs::path install = fs::temp_directory_path() / ("skipper-install-" + std::to_string(::getpid()));
    fs::create_directories(install / "scenes");
    fs::create_directories(install / "pages");
    { std::ofstream(install / "pages" / "privacy-policy.html") << "<h1>Privacy Policy</h1>"; }
    // Paths are compared by their text, so the expected one is normalised and locate() must return
    // it in the same form.
    const fs::path page = (install / "pages" / "privacy-policy.html").lexically_normal();
    // A trailing slash matters when stepping up to the parent: the parent of "a/scenes" is "a",
    // but that of "a/scenes/" is "a/scenes". Both spellings must lead to the same page.
    for (const std::string& dir : {(install / "scenes").string(), (install / "scenes").string() + "/"}) {
        ::setenv("SKIPPER_SCENES_DIR", dir.c_str(), 1);
        auto found = PrivacyPolicy::locate();
        ::unsetenv("SKIPPER_SCENES_DIR");
        ASSERT_TRUE(found) << dir;
        EXPECT_EQ(*found, page) << dir;
    }
    fs::remove_all(install);

    // From here on the page in the source tree is read, not the short one written above.
    std::ifstream shipped(fs::path(SKIPPER_SOURCE_DIR) / PrivacyPolicy::kFile);
    std::stringstream text;
    text << shipped.rdbuf();
    EXPECT_NE(text.str().find("in the middle of a crossing"), std::string::npos);
}

// Letters, digits and / - _ . ~ stay as they are; other bytes become % and two upper-case hex
// digits. The encoding goes by byte, not by character, so the two bytes C3 BC give %C3%BC. An
// unencoded ? or # would end the path part of the address. The third slash after "file:" is the
// path's own first one.
TEST(PrivacyPage, TheAddressIsAFileUrlWithEveryOtherBytePercentEncoded) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/share/skipper/pages/privacy-policy.html", "file:///usr/share/skipper/pages/privacy-policy.html"},
        {"/home/a b/p.html", "file:///home/a%20b/p.html"},
        {"/x/\xC3\xBC?#%&", "file:///x/%C3%BC%3F%23%25%26"},
        {"/a_b-c.d~e", "file:///a_b-c.d~e"},
    };
    for (auto [path, url] : cases) EXPECT_EQ(PrivacyPolicy::fileAddress(path), url) << path;
}

TEST_F(Menu, QuitAsksTheApplicationToEnd) {
    // Checked before the click as well, so a request left over from elsewhere cannot pass for the
    // button's. Quitting only raises this flag, so the test process itself runs on.
    EXPECT_FALSE(skipper::Application::quitRequested());
    click("BtnQuit");
    EXPECT_TRUE(skipper::Application::quitRequested());
}

}  // namespace
