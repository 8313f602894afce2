// The shop in the menu scene: first run and starting grant, the window, purchases, the free and
// set money, and the vessel preview's selection steps with their sinking and rising models.
#include <gtest/gtest.h>

#include <climits>

#include <sqlite3.h>

#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/services/AdsSdk.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/shop/ShopManager.h"
#include "game/vocabulary/ProgressKeys.h"
#include "support/MenuWorld.h"

using skipper::PreferenceStore;
using skipper::Scene;
using skipper::Time;
using skipper::test::activeObject;
namespace K = ProgressKeys;

namespace {

const int kFirstRunUpgrades[3][5] = {{0, 0, 0, 0, 1}, {0, 1, 1, 2, 0}, {2, 2, 2, 2, 2}};

class Shop : public skipper::test::MenuWorld {
protected:
    skipper::Handle<ShopManager> shop() const { return ShopManager::Instance(); }
    float height(int vessel) const { return shop()->Ferrys.at(size_t(vessel))->transform().localPosition().y; }
    bool idle() const { return !shop()->changeFerryRoutine && !shop()->ferryDownRoutine && !shop()->ferryUpRoutine; }
    void settle() {
        for (int i = 0; i < 60 * 20 && !idle(); ++i) world.step();
        ASSERT_TRUE(idle());
    }
    void shopCall(const std::string& operation, skipper::OpArgument argument = {}) {
        call("ShopManager", "ShopManager", operation, std::move(argument));
    }
    // The balance as a player would have it now: the shop reads it every frame.
    void setMoney(int money) {
        PreferenceStore::setInt(K::kMoney, money);
        world.step();
    }
    std::string priceText() const { return shop()->HelicopterCostText->text; }
    // Selects a vessel and lets the preview settle.
    void select(int vessel) {
        settle();
        while (shop()->SelectedHelicopter != vessel) {
            shopCall("BTN_ChangeHelicopter", shop()->SelectedHelicopter < vessel ? 1 : -1);
            settle();
        }
    }
};

TEST_F(Shop, TheFirstStartSeedsTheTablesAndGrantsTheStartingMoneyOnce) {
    EXPECT_EQ(PreferenceStore::getInt(K::kMoney), 2000);
    EXPECT_EQ(PreferenceStore::getInt(K::kAmazonMoney), 1);
    EXPECT_EQ(PreferenceStore::getInt(K::kCurrentMission), 1);
    EXPECT_TRUE(PreferenceStore::hasKey(K::kSelectedVessel));
    EXPECT_EQ(PreferenceStore::getInt(K::kSelectedVessel), 0);
    EXPECT_TRUE(PreferenceStore::hasKey(K::vesselBought(0)));
    EXPECT_FALSE(PreferenceStore::hasKey(K::vesselBought(1)));
    EXPECT_FALSE(PreferenceStore::hasKey(K::vesselBought(2)));
    for (int v = 0; v < 3; ++v)
        for (int u = 0; u < 5; ++u) {
            EXPECT_EQ(PreferenceStore::getInt(K::upgrade(v, u)), kFirstRunUpgrades[v][u]) << v << "_" << u;
            EXPECT_EQ(PreferenceStore::getInt(K::upgradeMax(v, u)), kFirstRunUpgrades[v][u] + 2) << v << "_" << u;
        }
    EXPECT_EQ(world.countLogged("money = 2000"), 1);
    EXPECT_EQ(shop()->moneyText->text, "2000");

    // The window of the owned vessel 0: no buy button, every upgrade can still be raised.
    EXPECT_EQ(priceText(), "Owned");
    EXPECT_FALSE(shop()->BuyButton->activeSelf());
    for (int u = 0; u < 5; ++u) {
        EXPECT_TRUE(shop()->UpgradeButtons.at(size_t(u))->activeSelf()) << u;
        EXPECT_FLOAT_EQ(shop()->Bars.at(size_t(u))->fillAmount, kFirstRunUpgrades[0][u] * 0.25f);
        EXPECT_FLOAT_EQ(shop()->BarsMaxAvailable.at(size_t(u))->fillAmount, (kFirstRunUpgrades[0][u] + 2) * 0.25f);
        EXPECT_EQ(shop()->UpgradeCostTexts.at(size_t(u))->text, kFirstRunUpgrades[0][u] ? "200" : "100");
    }

    // A second start neither reseeds nor grants, even with nothing left.
    PreferenceStore::setInt(K::kMoney, 0);
    PreferenceStore::setInt(K::upgrade(0, 0), 2);
    world.clearLog();
    loadMenu();
    EXPECT_EQ(PreferenceStore::getInt(K::kMoney), 0);
    EXPECT_EQ(PreferenceStore::getInt(K::upgrade(0, 0)), 2);
    EXPECT_FALSE(world.logged("money = "));
    EXPECT_EQ(shop()->moneyText->text, "0");
}

// A selection no vessel has (a tampered file) reads as the nearest vessel, said once with its key:
// the window is whole, a purchase is of a vessel that exists, and the arrows stop at the ends.
TEST_F(Shop, AStoredSelectionOutsideTheVesselsReadsAsTheNearestOne) {
    const struct {
        int stored, read, outward;
    } cases[] = {{99, 2, 1}, {3, 2, 1}, {INT_MAX, 2, 1}, {-1, 0, -1}, {INT_MIN, 0, -1}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stored);
        PreferenceStore::deleteAll();
        loadMenu();  // a first run again
        PreferenceStore::setInt(K::kSelectedVessel, c.stored);
        world.clearLog();
        loadMenu();
        settle();
        EXPECT_EQ(world.countLevel(skipper::LogLevel::Error), 0) << world.log().back().text;
        EXPECT_EQ(world.countLogged("key \"selectedhelicopter\" holds " + std::to_string(c.stored) + ","), 1);
        EXPECT_EQ(shop()->SelectedHelicopter, c.read);
        EXPECT_EQ(priceText(), c.read == 0 ? "Owned" : "2000");
        for (auto& b : shop()->UpgradeButtons) EXPECT_EQ(b->activeSelf(), c.read == 0);

        setMoney(5000);
        shopCall("BTN_BuyHelicopter");
        EXPECT_TRUE(PreferenceStore::hasKey(K::vesselBought(c.read)));
        EXPECT_FALSE(PreferenceStore::hasKey(K::vesselBought(c.stored)));
        EXPECT_EQ(PreferenceStore::getInt(K::kMoney), c.read == 0 ? 5000 : 3000);

        shopCall("BTN_ChangeHelicopter", c.outward);
        EXPECT_EQ(shop()->SelectedHelicopter, c.read);
        EXPECT_EQ(PreferenceStore::getInt(K::kSelectedVessel), c.read);
        settle();
    }
}

// A "money" row that cannot be read (a tampered file) is skipped with its key said, and a shop
// already seeded is not seeded again: upgrades, vessels and the selection stay as they were.
TEST_F(Shop, AMoneyRowThatCannotBeReadNeverSeedsTheShopAgain) {
    for (const char* value : {"2147483648", "-2147483649", "'lots'", "12.5", "x'00'"}) {
        SCOPED_TRACE(value);
        PreferenceStore::setInt(K::kMoney, 700);
        PreferenceStore::setInt(K::upgrade(0, 0), 2);
        PreferenceStore::setInt(K::upgradeMax(1, 3), 3);
        PreferenceStore::setInt(K::kSelectedVessel, 1);
        PreferenceStore::setInt(K::vesselBought(1), 1);
        const std::string path = PreferenceStore::path();
        PreferenceStore::close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const std::string sql = std::string("UPDATE prefs SET value = ") + value + " WHERE key = 'money'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        world.clearLog();
        PreferenceStore::open(path);
        loadMenu();
        EXPECT_TRUE(world.logged("skipped key \"money\"")) << value;
        EXPECT_FALSE(PreferenceStore::hasKey(K::kMoney));
        EXPECT_EQ(PreferenceStore::getInt(K::upgrade(0, 0)), 2);
        EXPECT_EQ(PreferenceStore::getInt(K::upgradeMax(1, 3)), 3);
        EXPECT_EQ(PreferenceStore::getInt(K::kSelectedVessel), 1);
        EXPECT_TRUE(PreferenceStore::hasKey(K::vesselBought(1)));
        EXPECT_FALSE(world.logged("money = "));
        EXPECT_EQ(shop()->moneyText->text, "0");
    }
}

TEST_F(Shop, AnUpgradeIsBoughtWithExactlyItsPriceAndNotOneCoinLess) {
    const struct {
        int level, money;
        bool bought;
    } cases[] = {{0, 100, true}, {0, 99, false}, {1, 200, true}, {1, 199, false}, {3, 800, true}, {3, 799, false}};
    for (auto c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " with " + std::to_string(c.money));
        PreferenceStore::setInt(K::upgrade(0, 2), c.level);
        PreferenceStore::setInt(K::upgradeMax(0, 2), 4);
        setMoney(c.money);
        shopCall("BTN_BuyUpgrade", 2);
        EXPECT_EQ(PreferenceStore::getInt(K::upgrade(0, 2)), c.bought ? c.level + 1 : c.level);
        EXPECT_EQ(PreferenceStore::getInt(K::kMoney), c.bought ? 0 : c.money);
        EXPECT_FLOAT_EQ(shop()->Bars.at(2)->fillAmount, (c.bought ? c.level + 1 : c.level) * 0.25f);
    }
    // Through the button as a player: the first-run level 0 of "Engine", at the starting 2000.
    setMoney(2000);
    PreferenceStore::setInt(K::upgrade(0, 0), 0);
    click("BtnShop");
    click("UpgradeEngine/Buy");
    EXPECT_EQ(PreferenceStore::getInt(K::upgrade(0, 0)), 1);
    EXPECT_EQ(PreferenceStore::getInt(K::kMoney), 1900);
}

TEST_F(Shop, ALevelFourUpgradeShowsAFullBarNoPriceAndNoButton) {
    const struct {
        int level, max;
        const char* price;
        bool button;
    } cases[] = {{4, 4, "", false}, {3, 4, "800", true}, {3, 3, "800", false}, {2, 4, "400", true}};
    for (auto c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.max));
        PreferenceStore::setInt(K::upgrade(0, 4), c.level);
        PreferenceStore::setInt(K::upgradeMax(0, 4), c.max);
        shopCall("UpdateShopWindow");
        EXPECT_FLOAT_EQ(shop()->Bars.at(4)->fillAmount, c.level * 0.25f);
        EXPECT_FLOAT_EQ(shop()->BarsMaxAvailable.at(4)->fillAmount, c.max * 0.25f);
        EXPECT_EQ(shop()->UpgradeCostTexts.at(4)->text, c.price);
        EXPECT_EQ(shop()->UpgradeButtons.at(4)->activeSelf(), c.button);
    }
}

TEST_F(Shop, AVesselIsBoughtWithExactlyItsPriceThenShowsOwnedAndItsUpgrades) {
    const struct {
        int vessel, money;
        bool bought;
    } cases[] = {{1, 1499, false}, {1, 1500, true}, {2, 1999, false}, {2, 2000, true}};
    for (auto c : cases) {
        SCOPED_TRACE("vessel " + std::to_string(c.vessel) + " with " + std::to_string(c.money));
        select(c.vessel);
        setMoney(c.money);
        EXPECT_EQ(priceText(), c.vessel == 1 ? "1500" : "2000");
        EXPECT_TRUE(shop()->BuyButton->activeSelf());
        for (auto& b : shop()->UpgradeButtons) EXPECT_FALSE(b->activeSelf());
        shopCall("BTN_BuyHelicopter");
        EXPECT_EQ(PreferenceStore::hasKey(K::vesselBought(c.vessel)), c.bought);
        EXPECT_EQ(PreferenceStore::getInt(K::kMoney), c.bought ? 0 : c.money);
        EXPECT_EQ(priceText(), c.bought ? "Owned" : std::to_string(c.money + 1));
        EXPECT_EQ(shop()->BuyButton->activeSelf(), !c.bought);
        for (int u = 0; u < 5; ++u) EXPECT_EQ(shop()->UpgradeButtons.at(size_t(u))->activeSelf(), c.bought) << u;
    }
}

TEST_F(Shop, FreeMoneyAddsTwoHundredFiftyAndTheSetMoneyButtonReplacesTheBalance) {
    const struct {
        const char* operation;
        int before, after;
    } cases[] = {{"GetFreeMoney", 0, 250},
                 {"GetFreeMoney", 1234, 1484},
                 {"MONEY", 5, 10000},
                 {"MONEY", 50000, 10000},
                 // A balance near the top of the stored range stops there instead of wrapping negative.
                 {"GetFreeMoney", INT_MAX - 100, INT_MAX}};
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " on " + std::to_string(c.before));
        PreferenceStore::setInt(K::kAmazonMoney, 0);
        setMoney(c.before);
        world.clearLog();
        shopCall(c.operation);
        EXPECT_EQ(PreferenceStore::getInt(K::kMoney), c.after);
        EXPECT_EQ(PreferenceStore::getInt(K::kAmazonMoney), 1);
        EXPECT_EQ(shop()->moneyText->text, std::to_string(c.after));
        EXPECT_TRUE(world.logged("money = " + std::to_string(c.after)));
    }
    // The shop's button for it, by touch, asks for a rewarded video (the advertising singletons as
    // the loading scene leaves them); only a video watched to the end pays.
    skipper::SceneFile::addFile(skipper::test::kScenesDir / "ads" / "Adverts.json");
    setMoney(100);
    click("BtnShop");
    const struct {
        const char* ads;
        int after;
    } videos[] = {{"skip", 100}, {"fail", 100}, {"none", 100}, {"finish", 350}, {"finish", 600}};
    for (auto v : videos) {
        SCOPED_TRACE(v.ads);
        skipper::AdsSdk::setProvider(skipper::AdsSdk::providerNamed(v.ads, 1));
        skipper::AdsSdk::initialize("3456789", false);
        click("BtnFreeCoins");
        world.step(2);
        EXPECT_EQ(PreferenceStore::getInt(K::kMoney), v.after);
    }
    skipper::AdsSdk::setProvider(nullptr);
}

TEST_F(Shop, TheStoredVesselRisesAtStartAndAStepAtABoundSinksAndRaisesItAgain) {
    // The unselected ones wait below; the selected one rises to 3 in about 1.45 s.
    EXPECT_TRUE(shop()->ferryUpRoutine);
    int frames = 0;
    while (shop()->ferryUpRoutine && frames < 600) {
        world.step();
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, 1.45, 0.1);
    EXPECT_GE(height(0), 3);
    EXPECT_LT(height(0), 4);
    EXPECT_EQ(height(1), -14);
    EXPECT_EQ(height(2), -14);

    const struct { int from, step; } bounds[] = {{0, -1}, {2, 1}};
    for (auto b : bounds) {
        SCOPED_TRACE("vessel " + std::to_string(b.from) + " step " + std::to_string(b.step));
        select(b.from);
        shopCall("BTN_ChangeHelicopter", b.step);
        EXPECT_EQ(shop()->SelectedHelicopter, b.from);
        EXPECT_EQ(PreferenceStore::getInt(K::kSelectedVessel), b.from);
        EXPECT_EQ(shop()->selected, b.from);
        float lowest = height(b.from);
        while (!idle()) {
            world.step();
            lowest = std::min(lowest, height(b.from));
        }
        EXPECT_LE(lowest, -13);
        EXPECT_GE(height(b.from), 3);
    }
}

TEST_F(Shop, StepsAreRefusedWhileAChangeOrARaiseRunsButTheWindowIsRefreshed) {
    // During the start-up raise.
    ASSERT_TRUE(shop()->ferryUpRoutine);
    shopCall("BTN_ChangeHelicopter", 1);
    EXPECT_EQ(PreferenceStore::getInt(K::kSelectedVessel), 0);
    EXPECT_FALSE(shop()->changeFerryRoutine);
    settle();

    // During a change: the step is ignored, the refresh shows what the store says.
    shopCall("BTN_ChangeHelicopter", 1);
    ASSERT_TRUE(shop()->changeFerryRoutine);
    EXPECT_EQ(PreferenceStore::getInt(K::kSelectedVessel), 1);
    EXPECT_EQ(shop()->selected, 0);
    PreferenceStore::setInt(K::vesselBought(1), 1);
    shopCall("BTN_ChangeHelicopter", 1);
    EXPECT_EQ(PreferenceStore::getInt(K::kSelectedVessel), 1);
    EXPECT_EQ(shop()->selected, 0);
    EXPECT_EQ(priceText(), "Owned");
    settle();
    EXPECT_LE(height(0), -13);
    EXPECT_GE(height(1), 3);
}

TEST_F(Shop, AStepDuringAHideRaisesTheNextVesselAtOnceWhileTheFirstGoesOnSinking) {
    settle();
    shopCall("HideFerry");
    ASSERT_TRUE(shop()->ferryDownRoutine);
    world.step(5);
    const float sinking = height(0);
    shopCall("BTN_ChangeHelicopter", 1);
    ASSERT_TRUE(shop()->changeFerryRoutine);
    ASSERT_TRUE(shop()->ferryUpRoutine);  // its first step ran inside the call
    EXPECT_GT(height(1), -14);
    world.step();
    EXPECT_LT(height(0), sinking);
    settle();
    EXPECT_LE(height(0), -13);
    EXPECT_GE(height(1), 3);
    // A second hide while nothing sinks lowers the stored vessel.
    shopCall("HideFerry");
    settle();
    EXPECT_LE(height(1), -13);
}

TEST_F(Shop, AFrozenChangeNeverEndsAndKeepsRefusingStepsAndTheStartButton) {
    settle();
    shopCall("BTN_ChangeHelicopter", 1);
    shopCall("SetPause", true);
    EXPECT_EQ(Time::timeScale(), 0);
    const float h0 = height(0);
    world.stepSeconds(5);
    EXPECT_TRUE(shop()->changeFerryRoutine);
    EXPECT_EQ(height(0), h0);
    shopCall("BTN_ChangeHelicopter", 1);
    EXPECT_EQ(PreferenceStore::getInt(K::kSelectedVessel), 1);

    // The menu's start button sets time running again and yet does nothing while the change lasts.
    call("CanvasMenu", "Brev::MenuManager", "btnStart");
    EXPECT_FALSE(activeObject("PopupLevels"));
    shopCall("SetPause", true);
    call("ShopManager", "ShopManager", "SetPause", false);
    EXPECT_EQ(Time::timeScale(), 1);
    settle();
    EXPECT_GE(height(1), 3);
}

TEST_F(Shop, ARaiseOfAVesselAlreadyUpMovesNothingAndEndsAtOnce) {
    settle();
    auto& model = shop()->Ferrys.at(1)->transform();
    const glm::vec3 high{model.localPosition().x + 0.5f, 3.5f, model.localPosition().z - 0.25f};
    model.setLocalPosition(high);
    shopCall("BTN_ChangeHelicopter", 1);
    while (shop()->ferryDownRoutine) world.step();
    // The change starts the raise in the frame the lowering ended; it ends at its first step.
    EXPECT_FALSE(shop()->ferryUpRoutine);
    world.step();
    EXPECT_TRUE(idle());
    EXPECT_EQ(model.localPosition(), high);
}

}  // namespace

// An upgrade level or cap outside 0..4 (a tampered file) reads as the nearest level, said with its
// key: the window is whole and a purchase never looks past the last price.
TEST_F(Shop, AStoredUpgradeLevelOutsideTheLevelsReadsAsTheNearestOne) {
    const struct {
        int stored, read;
        const char* price;
    } cases[] = {{-1, 0, "100"}, {INT_MIN, 0, "100"}, {5, 4, ""}, {INT_MAX, 4, ""}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stored);
        PreferenceStore::setInt(K::upgrade(0, 1), c.stored);
        PreferenceStore::setInt(K::upgradeMax(0, 1), c.stored);
        world.clearLog();
        shopCall("UpdateShopWindow");
        EXPECT_EQ(world.countLevel(skipper::LogLevel::Error), 0);
        EXPECT_TRUE(world.logged("key \"upgrade_0_1\" holds " + std::to_string(c.stored) + ","));
        EXPECT_FLOAT_EQ(shop()->Bars.at(1)->fillAmount, c.read * 0.25f);
        EXPECT_EQ(shop()->UpgradeCostTexts.at(1)->text, c.price);
        EXPECT_FALSE(shop()->UpgradeButtons.at(1)->activeSelf());

        setMoney(5000);
        shopCall("BTN_BuyUpgrade", 1);
        EXPECT_EQ(world.countLevel(skipper::LogLevel::Error), 0);
        EXPECT_EQ(PreferenceStore::getInt(K::upgrade(0, 1)), c.read == 0 ? 1 : c.stored);
        EXPECT_EQ(PreferenceStore::getInt(K::kMoney), c.read == 0 ? 4900 : 5000);
    }
}
