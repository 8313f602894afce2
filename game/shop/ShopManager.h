#pragma once
// The shop of the menu scene: money on screen, three vessels and five upgrades per vessel for
// sale, the first-run seeding of the shop's store keys and the one-time starting grant. It also
// shows the selected vessel as a model that rises out of the water; stepping to another vessel
// sinks the current model and raises the next. Every lasting value lives in the progress store;
// `money` and `SelectedHelicopter` only mirror it. (The store keys call a vessel "helicopter".)
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace skipper {
class SceneObject;
class Text;
class UiImage;
}  // namespace skipper

class ShipControl;

class ShopManager : public skipper::Behaviour {
public:
    std::vector<int> HelicoptersCost{0, 1500, 2000};   // price of vessel 0, 1, 2
    std::vector<int> UpgradeCost{100, 200, 400, 800};  // price of the next step, by the current level 0..3
    int money = 0;
    skipper::Handle<skipper::Text> moneyText;
    std::vector<skipper::Handle<skipper::SceneObject>> HelicopterPictures;  // only their count is used
    skipper::Handle<skipper::SceneObject> BuyButton;
    skipper::Handle<skipper::Text> HelicopterCostText;  // the price, or "Owned"
    // One entry per upgrade kind, parallel.
    std::vector<skipper::Handle<skipper::UiImage>> Bars;              // fill: bought level / 4
    std::vector<skipper::Handle<skipper::UiImage>> BarsMaxAvailable;  // fill: highest level / 4
    std::vector<skipper::Handle<skipper::SceneObject>> UpgradeButtons;
    std::vector<skipper::Handle<skipper::Text>> UpgradeCostTexts;
    std::vector<skipper::Handle<skipper::SceneObject>> Ferrys;  // the preview models, by vessel index
    float hightForDown = -14;                                   // local height a lowered model heads for
    float hightForUp = 4;                                       // and a raised one
    int i = 0;
    int selected = 0;            // the index stored before the last step
    int SelectedHelicopter = 0;  // 0..2
    // Set while such a routine runs.
    skipper::RoutineHandle changeFerryRoutine;
    skipper::RoutineHandle ferryDownRoutine;
    skipper::RoutineHandle ferryUpRoutine;
    skipper::Handle<ShipControl> SC;
    // What a player reads beside the prices: the vessel's name and what it is (and, unbought,
    // which vessel Play sails instead), what one more step of each upgrade gives, and why a
    // purchase did not go through. Each may be left unset.
    skipper::Handle<skipper::Text> vesselName;
    skipper::Handle<skipper::Text> vesselInfo;
    std::vector<skipper::Handle<skipper::Text>> UpgradeEffectTexts;
    skipper::Handle<skipper::Text> notice;
    static constexpr char kNotEnoughCoins[] = "Not enough coins";
    static constexpr float kNoticeSeconds = 2.5f;

    // The stored instance while it lives, else the first in the loaded scenes, else a new object
    // "ShopManager" carrying a new one.
    static skipper::Handle<ShopManager> Instance();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void UpdateShopWindow();
    // Bound to controls.
    void GetFreeMoney();
    void MONEY();
    void BTN_BuyUpgrade(int index);
    void BTN_BuyHelicopter();
    // -1 previous vessel, 1 next.
    void BTN_ChangeHelicopter(int next);
    void HideFerry();
    void SetPause(bool set);

private:
    skipper::Routine ChengeFerry(int currentFerry, int nextFerry);
    skipper::Routine FerryDown(int vessel);
    skipper::Routine FerryUp(int vessel);
    // Moves a model toward the raised or the lowered height until it is within one unit of it.
    skipper::Routine MoveFerry(int vessel, bool up, skipper::RoutineHandle ShopManager::*running);
    void SetMoney(int value);
    void ShowNotice(const char* text);
    void ShowWhatItIs(bool owned);
    void ShowPrices();
    float noticeLeft_ = 0;
    int pricedFor_ = -1;  // the balance the prices were last coloured for

    static inline skipper::Handle<ShopManager> _instance;
};
