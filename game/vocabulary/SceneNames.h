#pragma once
// Every name the game looks up at run time: scenes, objects, tags, child names, animation clips,
// input axes, keys and ad placements. Matched exactly and case-sensitively; a scene built for the
// game carries its objects, tags and clips under exactly these spellings, so game code never
// writes one of them a second time.
#include <string>
#include <string_view>

#include "engine/input/Input.h"

namespace SceneNames {

// A fixed prefix followed by a whole number in decimal ("Prichal" and 3 give "Prichal3").
inline std::string numbered(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

// ---- scenes ----
inline constexpr char kSceneMenu[] = "Menu";  // main menu, level select, shop
inline constexpr char kSceneGame[] = "Game";  // the level
// The older state-machine pair loads its own lower-case scenes.
inline constexpr char kSceneMenuOld[] = "menu";
inline constexpr char kSceneGameOld[] = "game";
// Their files: "menu.json" beside "Menu.json" would be one file on a case-insensitive file system.
inline constexpr char kSceneMenuOldFile[] = "older/menu.json";
inline constexpr char kSceneGameOldFile[] = "older/game.json";
inline constexpr char kSceneLoading[] = "Loading";  // the first scene: the loading bar, then "Menu"

// ---- objects found by name ----
inline constexpr char kCanvasGame[] = "CanvasGame";  // carries Brev::GameManager
inline constexpr char kFerry[] = "Ferry";            // carries the ferry's WinColl
inline constexpr char kBerthPrefix[] = "Prichal";    // followed by the berth number 1 to 5
inline std::string berth(int n) { return numbered(kBerthPrefix, n); }
inline constexpr char kWheelController[] = "WHEELCONTROLLER";
inline constexpr char kTelegraphPivot[] = "pivot";    // the UI element turned to show the telegraph lever
inline constexpr char kMainCamera[] = "Main Camera";  // the menu's audio listener
inline constexpr char kShipPunch1[] = "ShipPunch1";   // hull impact sounds
inline constexpr char kShipPunch2[] = "ShipPunch2";

// ---- objects of the bay and the cargo interface (not looked up by the game; named for players' scripts) ----
inline constexpr char kQuayPrefix[] = "Quay";  // followed by the berth number: the land side of a berth
inline std::string quay(int n) { return numbered(kQuayPrefix, n); }
inline constexpr char kBerthDetector[] = "Detector";  // bow/stern detector, a child of each berth
inline constexpr char kWaterVolume[] = "WaterVolume";
inline constexpr char kCarStartPrefix[] = "CarStart";  // followed by the car's table index
inline std::string carStart(int index) { return numbered(kCarStartPrefix, index); }
inline constexpr char kParkingMarker[] = "ParkingMarker";  // on the ferry's deck
inline constexpr char kBowMark[] = "BowMark";
inline constexpr char kSternMark[] = "SternMark";
inline constexpr char kArrow[] = "Arrow";                // the ferry's pointer to the active berth
inline constexpr char kRampControls[] = "RampControls";  // both ramp buttons
inline constexpr char kRampFrontButton[] = "BtnRampFront";
inline constexpr char kRampBackButton[] = "BtnRampBack";
inline constexpr char kRampLockShade[] = "LockShade";  // a child of each ramp button
inline constexpr char kAccuracyPanel[] = "Accur";
inline constexpr char kRampHintText[] = "RampHintText";
inline constexpr char kFerryCrashPanel[] = "CrashBack";
inline constexpr char kCarCrashPanel[] = "CrushCarBack";
inline constexpr char kCarGas[] = "Gaz";
inline constexpr char kCarBrake[] = "Brake";
inline constexpr char kCarWheel[] = "Wheel";
inline constexpr char kContinueButton[] = "BtnContinue";  // the free continue
inline constexpr char kPaidContinueButton[] = "BtnAmazonCont";

// ---- objects created by an Instance accessor that found nothing ----
inline constexpr char kGameManagerObject[] = "GameManager";
inline constexpr char kShopManagerObject[] = "ShopManager";
inline constexpr char kAdControllerObject[] = "AdController";
inline constexpr char kAdManagerObject[] = "AdManager";
inline constexpr char kNotificationObject[] = "Notification";  // one box of the ad test panel

// ---- objects the game names itself ----
inline constexpr char kLevelButtonPrefix[] = "btnLevel";  // copies of the level button, 2 up to the level count
inline std::string levelButton(int level) { return numbered(kLevelButtonPrefix, level); }

// ---- tags ----
inline constexpr char kTagWater[] = "Water";
inline constexpr char kTagCars[] = "Cars";
inline constexpr char kTagFerrysDots[] = "FerrysDots";  // parking markers on the deck
inline constexpr char kTagPrichal[] = "Prichal";        // berth triggers
inline constexpr char kTagPort[] = "Port";
inline constexpr char kTagFrontMark[] = "FrontMark";
inline constexpr char kTagBackMark[] = "BackMark";

// ---- object names compared in contacts ----
inline constexpr char kNameCars[] = "Cars";
inline constexpr char kNamePort[] = "Port";
inline constexpr char kNameModelSuv[] = "Model_Suv";
inline constexpr char kNameModelPickupTruck[] = "Model_Pickup_Truck";

// ---- children found by name (state-machine pair) ----
inline constexpr char kChildImage[] = "Image";  // star picture of the win screen and the level buttons
inline constexpr char kChildText[] = "Text";    // level-number label of a level button

// ---- animation clips on the vessel model ----
inline constexpr char kClipFrontUp[] = "FrontUp";
inline constexpr char kClipFrontDown[] = "FrontDown";
inline constexpr char kClipBackUp[] = "BackUp";
inline constexpr char kClipBackDown[] = "BackDown";

// ---- input axes ----
inline constexpr char kAxisMouseX[] = "Mouse X";
inline constexpr char kAxisMouseY[] = "Mouse Y";

// ---- keys ----
inline constexpr skipper::Key kKeyLose = skipper::Key::L;  // development key: lose the level at once
inline constexpr skipper::Key kKeyAhead = skipper::Key::Up;
inline constexpr skipper::Key kKeyAstern = skipper::Key::Down;
inline constexpr skipper::Key kKeyTurnLeft = skipper::Key::Left;
inline constexpr skipper::Key kKeyTurnRight = skipper::Key::Right;

// ---- ad placements ----
inline constexpr char kPlacementVideo[] = "video";                  // interstitial
inline constexpr char kPlacementRewardedVideo[] = "rewardedVideo";  // rewarded

}  // namespace SceneNames
