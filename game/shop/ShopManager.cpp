/*
 * Sells vessels and upgrades out of the progress store. A button handler writes the store, then
 * UpdateShopWindow reads it back and redraws, while onFrame picks up the balance every frame.
 * Writes that belong together share one PreferenceTransaction. The preview models are moved by
 * routines whose handles double as busy flags: a step starts only while no change and no rise is
 * running, and MoveFerry clears the flag of its own direction when it ends.
 */
#include "game/shop/ShopManager.h"

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PreferenceTransaction.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/piloting/ShipControl.h"
#include "game/piloting/VesselHandling.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"

using skipper::PreferenceStore;
using skipper::PreferenceTransaction;
namespace K = ProgressKeys;

namespace {
constexpr int kLastVessel = 2;
constexpr int kStartingGrant = 2000;
constexpr int kFreeMoney = 250;
constexpr int kSetMoney = 10000;
constexpr float kBarPerLevel = 0.25f;
// The index of the last entry in the default UpgradeCost. A higher level has no price, so test
// against this before calling UpgradeCost.at(), which throws past the end of the list.
constexpr int kLastPricedLevel = 3;

// The first-run upgrade levels, by vessel and upgrade kind.
constexpr int kFirstRunUpgrades[3][5] = {{0, 0, 0, 0, 1}, {0, 1, 1, 2, 0}, {2, 2, 2, 2, 2}};
constexpr int kUpgradeHeadroom = 2;  // each kind can be raised this many steps from its first-run level

// The selection as stored; a value outside the vessels (a tampered file) reads as the nearest vessel.
int storedVessel() { return PreferenceStore::getIntWithin(K::kSelectedVessel, 0, kLastVessel); }

// An upgrade level or its cap outside 0..top (a tampered file) reads as the nearest level, so the
// window and a purchase never index a price that does not exist.
int storedUpgrade(int vessel, int kind) {
    return PreferenceStore::getIntWithin(K::upgrade(vessel, kind), 0, VesselHandling::kTopLevel);
}
int storedUpgradeMax(int vessel, int kind) {
    return PreferenceStore::getIntWithin(K::upgradeMax(vessel, kind), 0, VesselHandling::kTopLevel);
}

// Keys only the shop writes, and "money", its first-run mark. A store holding any of them has been
// seeded, even when "money" itself could not be read.
bool seeded() {
    // The selected vessel is left out of this test: a store holding only a selection still counts
    // as unseeded, and seed() then keeps that selection.
    if (PreferenceStore::hasKey(K::kMoney) || PreferenceStore::hasKey(K::kAmazonMoney) ||
        PreferenceStore::hasKey(K::kCurrentMission))
        return true;
    for (int vessel = 0; vessel <= kLastVessel; ++vessel) {
        if (PreferenceStore::hasKey(K::vesselBought(vessel))) return true;
        for (int kind = 0; kind < 5; ++kind)
            if (PreferenceStore::hasKey(K::upgrade(vessel, kind)) ||
                PreferenceStore::hasKey(K::upgradeMax(vessel, kind)))
                return true;
    }
    return false;
}

// Fills a gap only: a key that already exists keeps its value, so a partly filled store loses
// nothing.
void seed(std::string_view key, int value) {
    if (!PreferenceStore::hasKey(key)) PreferenceStore::setInt(key, value);
}
// A price the balance does not cover reads red.
constexpr skipper::Color kPriceColor{0.98f, 0.76f, 0.26f, 1};
constexpr skipper::Color kShortColor{1.0f, 0.3f, 0.25f, 1};
}  // namespace

skipper::Handle<ShopManager> ShopManager::Instance() {
    if (_instance) return _instance;
    if (auto found = skipper::Scene::findObjectOfType<ShopManager>()) {
        _instance = found;
        return _instance;
    }
    auto object = skipper::SceneObject::create(SceneNames::kShopManagerObject);
    _instance = object->addComponent<ShopManager>();
    return _instance;
}

void ShopManager::onCreate() { SelectedHelicopter = storedVessel(); }

void ShopManager::onStart() {
    {
        // The first run and the starting grant reach the store as one change.
        PreferenceTransaction firstRun;
        // Decided once, before the first write, because the first seeded key would already make
        // seeded() answer true.
        if (!seeded()) {
            seed(K::kCurrentMission, 1);
            seed(K::kSelectedVessel, 0);
            seed(K::vesselBought(0), 1);
            for (int vessel = 0; vessel < 3; ++vessel)
                for (int kind = 0; kind < 5; ++kind) seed(K::upgrade(vessel, kind), kFirstRunUpgrades[vessel][kind]);
            // The caps come from the stored levels, so they must be seeded after them. Vessel 1
            // starts kind 3 at level 2, which makes its cap 4. The bounds are the sizes of the
            // scene's lists, so the number of caps follows those lists.
            for (int vessel = 0; vessel < int(HelicopterPictures.size()); ++vessel)
                for (int kind = 0; kind < int(Bars.size()); ++kind)
                    seed(K::upgradeMax(vessel, kind),
                         PreferenceStore::getInt(K::upgrade(vessel, kind)) + kUpgradeHeadroom);
        }
        UpdateShopWindow();
        // While the flag is 0 the balance is set to 2000, not raised by it; the flag then keeps
        // later starts from doing so again. The window was drawn just before, so the mirror and
        // the text are refreshed by hand here.
        if (PreferenceStore::getInt(K::kAmazonMoney) == 0) {
            PreferenceStore::setInt(K::kMoney, kStartingGrant);
            skipper::Log::info("money = " + std::to_string(PreferenceStore::getInt(K::kMoney)));
            PreferenceStore::setInt(K::kAmazonMoney, 1);
            money = PreferenceStore::getInt(K::kMoney);
            moneyText->text = std::to_string(money);
        }
    }
    // This first rise also holds off BTN_ChangeHelicopter until the model is up.
    if (!ferryUpRoutine) ferryUpRoutine = startRoutine(FerryUp(storedVessel()));
}

void ShopManager::onFrame() {
    // Read from the store each frame, so a balance changed by other code shows without a call to
    // the shop.
    money = PreferenceStore::getInt(K::kMoney);
    if (moneyText) moneyText->text = std::to_string(money);
    if (money != pricedFor_) ShowPrices();
    if (noticeLeft_ > 0) {
        // Unscaled time lets the notice run out while the shop is paused. Once the rest drops to 0
        // or below, this branch is not entered again until the next ShowNotice.
        noticeLeft_ -= skipper::Time::unscaledDeltaTime();
        if (noticeLeft_ <= 0 && notice) notice->text = "";
    }
}

void ShopManager::ShowPrices() {
    // Red where the balance does not cover the price; kept in step with the balance every frame
    // (the starting grant and the free coins arrive after the window was drawn).
    pricedFor_ = money;
    const int vessel = SelectedHelicopter;
    // A vessel without a price keeps its present colours. pricedFor_ is already set by then, so
    // onFrame does not retry until the balance changes.
    if (vessel < 0 || vessel >= int(HelicoptersCost.size())) return;
    const bool owned = PreferenceStore::hasKey(K::vesselBought(vessel));
    if (HelicopterCostText)
        HelicopterCostText->color =
            !owned && money < HelicoptersCost[size_t(vessel)] ? kShortColor : skipper::Color::white();
    for (size_t k = 0; k < UpgradeCostTexts.size(); ++k) {
        const int level = storedUpgrade(vessel, int(k));
        // The level test must come first, as it keeps a fully raised upgrade away from .at(). With
        // 300 coins, level 1 (price 200) is covered and level 2 (price 400) turns red.
        const bool covered = level > kLastPricedLevel || money >= UpgradeCost.at(size_t(level));
        if (UpgradeCostTexts[k]) UpgradeCostTexts[k]->color = covered ? kPriceColor : kShortColor;
    }
}

void ShopManager::ShowNotice(const char* text) {
    if (!notice) return;
    notice->text = text;
    // A repeated notice starts its full 2.5 seconds afresh.
    noticeLeft_ = kNoticeSeconds;
}

void ShopManager::ShowWhatItIs(bool owned) {
    if (vesselName) vesselName->text = VesselHandling::vesselName(SelectedHelicopter);
    if (!vesselInfo) return;
    std::string info = VesselHandling::vesselSummary(SelectedHelicopter);
    if (!owned)
        info += "\nNot yours yet: Play sails the " +
                VesselHandling::vesselName(ShipControl::SailedVessel(SelectedHelicopter, VesselHandling::kVessels));
    vesselInfo->text = info;
}

// Both mirrors are overwritten from the store first, so a caller must store a new balance or
// selection before calling this, or the change is lost.
void ShopManager::UpdateShopWindow() {
    money = PreferenceStore::getInt(K::kMoney);
    SelectedHelicopter = storedVessel();

    const bool owned = PreferenceStore::hasKey(K::vesselBought(SelectedHelicopter));
    if (owned) {
        BuyButton->setActive(false);
        HelicopterCostText->text = "Owned";
    } else {
        BuyButton->setActive(true);
        HelicopterCostText->text = std::to_string(HelicoptersCost.at(size_t(SelectedHelicopter)));
    }
    ShowWhatItIs(owned);

    // A button shows only for an owned vessel below its cap. Vessel 0 starts kind 4 at level 1
    // with cap 3, so its button shows at levels 1 and 2 and goes at 3.
    for (int k = 0; k < int(UpgradeButtons.size()); ++k) {
        UpgradeButtons[size_t(k)]->setActive(false);
        if (owned && storedUpgrade(SelectedHelicopter, k) < storedUpgradeMax(SelectedHelicopter, k))
            UpgradeButtons[size_t(k)]->setActive(true);
    }

    // The lists are walked by the length of Bars; BarsMaxAvailable and UpgradeCostTexts must be at
    // least as long, or .at() throws. Level 3 gives a fill of 0.75 and the price 800; level 4
    // gives 1.0 and an empty price.
    for (int k = 0; k < int(Bars.size()); ++k) {
        const int level = storedUpgrade(SelectedHelicopter, k);
        const int max = storedUpgradeMax(SelectedHelicopter, k);
        Bars[size_t(k)]->fillAmount = float(level) * kBarPerLevel;
        BarsMaxAvailable.at(size_t(k))->fillAmount = float(max) * kBarPerLevel;
        UpgradeCostTexts.at(size_t(k))->text =
            level <= kLastPricedLevel ? std::to_string(UpgradeCost.at(size_t(level))) : "";
        if (size_t(k) < UpgradeEffectTexts.size() && UpgradeEffectTexts[size_t(k)]) {
            const bool more = owned && level < max;
            UpgradeEffectTexts[size_t(k)]->text = more ? VesselHandling::stepEffect(k) : "";
        }
    }
    // Called outright because a step to another vessel changes the prices but not the balance, and
    // onFrame recolours only when the balance differs.
    ShowPrices();
}

// Purchases take a price off that the balance covers; an odd scene price cannot wrap the balance.
void ShopManager::SetMoney(int value) {
    money = value;
    PreferenceStore::setInt(K::kMoney, money);
}

void ShopManager::BTN_BuyUpgrade(int index) {
    // Holds the raised level and the lowered balance together as one change to the store.
    PreferenceTransaction purchase;
    const std::string key = K::upgrade(SelectedHelicopter, index);
    const int level = storedUpgrade(SelectedHelicopter, index);
    // The cap is the window's to enforce (it hides the button); past the last price there is
    // nothing to buy.
    if (level > kLastPricedLevel) {
        UpdateShopWindow();
        return;
    }
    const int price = UpgradeCost.at(size_t(level));
    // With 250 coins at level 1 the price is 200, so level 2 is stored and 50 coins stay. A
    // balance equal to the price is enough.
    if (money >= price) {
        PreferenceStore::setInt(key, level + 1);
        SetMoney(K::saturatingAdd(money, -price));
    } else {
        ShowNotice(kNotEnoughCoins);
    }
    UpdateShopWindow();
}

void ShopManager::BTN_BuyHelicopter() {
    PreferenceTransaction purchase;
    const int stored = storedVessel();
    money = PreferenceStore::getInt(K::kMoney);
    // The check goes by SelectedHelicopter and the purchase by the stored index; they agree
    // because BTN_ChangeHelicopter stores each new selection at once. From a balance of 2000,
    // vessel 1 at 1500 leaves 500.
    if (money >= HelicoptersCost.at(size_t(SelectedHelicopter))) {
        PreferenceStore::setInt(K::vesselBought(stored), 1);
        SetMoney(K::saturatingAdd(money, -HelicoptersCost.at(size_t(stored))));
    } else {
        ShowNotice(kNotEnoughCoins);
    }
    UpdateShopWindow();
}

void ShopManager::GetFreeMoney() {
    PreferenceTransaction reward;
    // Added to the stored balance, not the mirror, and held at the largest int instead of
    // wrapping.
    PreferenceStore::setInt(K::kMoney, K::saturatingAdd(PreferenceStore::getInt(K::kMoney), kFreeMoney));
    skipper::Log::info("money = " + std::to_string(PreferenceStore::getInt(K::kMoney)));
    PreferenceStore::setInt(K::kAmazonMoney, 1);
    money = PreferenceStore::getInt(K::kMoney);
    moneyText->text = std::to_string(money);
}

void ShopManager::MONEY() {
    PreferenceTransaction grant;
    // Replaces the balance whatever it was: 50 and 12000 both become 10000.
    PreferenceStore::setInt(K::kMoney, kSetMoney);
    skipper::Log::info("money = " + std::to_string(PreferenceStore::getInt(K::kMoney)));
    PreferenceStore::setInt(K::kAmazonMoney, 1);
    money = PreferenceStore::getInt(K::kMoney);
    moneyText->text = std::to_string(money);
}

void ShopManager::BTN_ChangeHelicopter(int next) {
    // While a change or a rise is running the request is dropped, not queued; only the redraw
    // below still happens.
    if (!changeFerryRoutine && !ferryUpRoutine) {
        if (next == -1 && SelectedHelicopter != 0) --SelectedHelicopter;
        if (next == 1 && SelectedHelicopter != kLastVessel) ++SelectedHelicopter;
        // Must be read before the next line overwrites the store: it is the vessel to sink. Going
        // on from vessel 1, selected is 1 and SelectedHelicopter 2, so 1 sinks and 2 rises.
        selected = storedVessel();
        PreferenceStore::setInt(K::kSelectedVessel, SelectedHelicopter);
        // At a bound the index stays: the same vessel sinks and rises again.
        changeFerryRoutine = startRoutine(ChengeFerry(selected, SelectedHelicopter));
    }
    UpdateShopWindow();
}

void ShopManager::HideFerry() {
    // A lowering already under way is left to finish. ChengeFerry shares this handle and skips its
    // own lowering while it is set.
    if (!ferryDownRoutine) ferryDownRoutine = startRoutine(FerryDown(storedVessel()));
}

// At scale 0 the scaled frame time is 0 too, so a moving model halts where it is and its routine
// stays pending; further steps are refused until the pause ends and the move completes.
void ShopManager::SetPause(bool set) { skipper::Time::setTimeScale(set ? 0 : 1); }

skipper::Routine ShopManager::ChengeFerry(int currentFerry, int nextFerry) {
    if (!ferryDownRoutine) {
        ferryDownRoutine = startRoutine(FerryDown(currentFerry));
        // Waits on a copy, since MoveFerry empties the member when it finishes.
        skipper::RoutineHandle lowering = ferryDownRoutine;
        co_await lowering;
    }
    // Another rise may have begun during the wait. The step then gives up its own, and clears its
    // flag so that later steps are accepted.
    if (ferryUpRoutine) {
        changeFerryRoutine = {};
        co_return;
    }
    ferryUpRoutine = startRoutine(FerryUp(nextFerry));
    skipper::RoutineHandle raising = ferryUpRoutine;
    co_await raising;
    changeFerryRoutine = {};
}

// The member pointer tells the shared MoveFerry which busy flag to clear.
skipper::Routine ShopManager::FerryDown(int vessel) { return MoveFerry(vessel, false, &ShopManager::ferryDownRoutine); }

skipper::Routine ShopManager::FerryUp(int vessel) { return MoveFerry(vessel, true, &ShopManager::ferryUpRoutine); }

// Each frame the model covers 2 x delta of what is left, so it slows as it nears the height; it
// stops one unit short and stays there (no snap).
skipper::Routine ShopManager::MoveFerry(int vessel, bool up, skipper::RoutineHandle ShopManager::*running) {
    skipper::Handle<skipper::SceneObject> ferry = Ferrys.at(size_t(vessel));
    const float height = up ? hightForUp : hightForDown;
    // Starting from the current position keeps x and z, so the blend changes only the height.
    glm::vec3 target = ferry->transform().localPosition();
    target.y = height;
    auto away = [&] {
        const float y = ferry->transform().localPosition().y;
        // With the default heights a rise ends at 3 or above and a descent at -13 or below. A
        // model already there does not move at all.
        return up ? y < height - 1 : y > height + 1;
    };
    while (away()) {
        // At 0.02 seconds a frame f is 0.04, so a model at -13 heading for 4 climbs 0.68. The
        // clamp makes a frame of half a second or more land on the target instead of overshooting.
        const float f = std::clamp(2 * skipper::Time::deltaTime(), 0.0f, 1.0f);
        ferry->transform().setLocalPosition(glm::mix(ferry->transform().localPosition(), target, f));
        co_await skipper::NextFrame{};
    }
    this->*running = {};
}

// The registered names are strings of their own: renaming a C++ member does not rename its entry.
// The routine handles, the notice timer and pricedFor_ are running state and are not registered.
SKIPPER_TYPE(ShopManager, "ShopManager") {
    type.base<skipper::Behaviour>();
    type.field("HelicoptersCost", &ShopManager::HelicoptersCost);
    type.field("UpgradeCost", &ShopManager::UpgradeCost);
    type.field("money", &ShopManager::money);
    type.field("moneyText", &ShopManager::moneyText);
    type.field("HelicopterPictures", &ShopManager::HelicopterPictures);
    type.field("BuyButton", &ShopManager::BuyButton);
    type.field("HelicopterCostText", &ShopManager::HelicopterCostText);
    type.field("Bars", &ShopManager::Bars);
    type.field("BarsMaxAvailable", &ShopManager::BarsMaxAvailable);
    type.field("UpgradeButtons", &ShopManager::UpgradeButtons);
    type.field("UpgradeCostTexts", &ShopManager::UpgradeCostTexts);
    type.field("Ferrys", &ShopManager::Ferrys);
    type.field("hightForDown", &ShopManager::hightForDown);
    type.field("hightForUp", &ShopManager::hightForUp);
    type.field("i", &ShopManager::i);
    type.field("selected", &ShopManager::selected);
    type.field("SelectedHelicopter", &ShopManager::SelectedHelicopter);
    type.field("SC", &ShopManager::SC);
    type.field("vesselName", &ShopManager::vesselName);
    type.field("vesselInfo", &ShopManager::vesselInfo);
    type.field("UpgradeEffectTexts", &ShopManager::UpgradeEffectTexts);
    type.field("notice", &ShopManager::notice);
    type.op("UpdateShopWindow", &ShopManager::UpdateShopWindow);
    type.op("GetFreeMoney", &ShopManager::GetFreeMoney);
    type.op("MONEY", &ShopManager::MONEY);
    type.op("BTN_BuyUpgrade", &ShopManager::BTN_BuyUpgrade);
    type.op("BTN_BuyHelicopter", &ShopManager::BTN_BuyHelicopter);
    type.op("BTN_ChangeHelicopter", &ShopManager::BTN_ChangeHelicopter);
    type.op("HideFerry", &ShopManager::HideFerry);
    type.op("SetPause", &ShopManager::SetPause);
}
