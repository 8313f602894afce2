/*
 * Hands the game's component types to the engine's TypeRegistry in one pass, grouped by folder,
 * and between those groups defines named shapes and pictures, maps the two old scenes to their
 * files and installs the advert catalogue. A guard at the top makes the whole pass run once per
 * process. It has to run before a scene that uses these types, shapes or pictures is loaded.
 */
#include "game/startup/RegisterGame.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scenefile/SceneFile.h"
#include "game/ads/AdController.h"
#include "game/ads/AdInfo.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdvertPictures.h"
#include "game/ads/AdvertisementsNotification.h"
#include "game/ads/HouseAdCatalogue.h"
#include "game/ads/RewardButton.h"
#include "game/ads/TemplateUsage.h"
#include "game/cameras/CameraShake.h"
#include "game/cameras/Looking.h"
#include "game/cameras/SmoothFollowC.h"
#include "game/cargo/BayMap.h"
#include "game/cargo/BerthPointer.h"
#include "game/cargo/CarPedal.h"
#include "game/cargo/CarSteering.h"
#include "game/cargo/Cars.h"
#include "game/cargo/CheckFerryHelper.h"
#include "game/cargo/DockingGuide.h"
#include "game/cargo/FirstHints.h"
#include "game/cargo/LoadingRamp.h"
#include "game/cargo/RampHint.h"
#include "game/cargo/SailingControls.h"
#include "game/cargo/WaterFail.h"
#include "game/cargo/WinColl.h"
#include "game/cargo/WincounPlus.h"
#include "game/framework/IFixedUpdatable.h"
#include "game/framework/ILateUpdatable.h"
#include "game/framework/ILifetime.h"
#include "game/framework/ILifetimeBase.h"
#include "game/framework/ILifetimeConstructable.h"
#include "game/framework/ILifetimeDisposable.h"
#include "game/framework/ILifetimeInitializable.h"
#include "game/framework/IUpdatable.h"
#include "game/framework/Lifetime.h"
#include "game/framework/LifetimeBehaviour.h"
#include "game/framework/TimeManager.h"
#include "game/framework/Timer.h"
#include "game/levelflow/BrevMenu.h"
#include "game/levelflow/ButtonClicks.h"
#include "game/levelflow/Destroyer.h"
#include "game/levelflow/FakeLoading.h"
#include "game/levelflow/GameManager.h"
#include "game/levelflow/LevelBtn.h"
#include "game/levelflow/MenuManager.h"
#include "game/levelflow/ShowHide.h"
#include "game/levelflow/SoundSetting.h"
#include "game/levelflow/statemachine/GameManager.h"
#include "game/levelflow/statemachine/MenuManager.h"
#include "game/piloting/Control.h"
#include "game/piloting/EngineControl.h"
#include "game/piloting/RampLockShade.h"
#include "game/piloting/ShipControl.h"
#include "game/piloting/TouchController.h"
#include "game/piloting/WheelControl.h"
#include "game/presentation/Atmosphere.h"
#include "game/presentation/AtmosphereLook.h"
#include "game/presentation/CanvasCamera.h"
#include "game/presentation/CarMesh.h"
#include "game/presentation/FerryMesh.h"
#include "game/presentation/GamePictures.h"
#include "game/presentation/GraphicsSwitch.h"
#include "game/presentation/HarbourMeshes.h"
#include "game/presentation/Optimizer.h"
#include "game/presentation/RainFront.h"
#include "game/presentation/RenderScaleSwitch.h"
#include "game/presentation/SetRenderQueue.h"
#include "game/presentation/rotate.h"
#include "game/shop/ControllTuch.h"
#include "game/shop/ShopManager.h"
#include "game/vocabulary/SceneNames.h"

// A new component needs two edits here: its header among the includes and its class in the addEach
// list of its folder. Mind the qualifiers: Brev::GameManager and GameManager are different classes
// from headers with the same file name, as are the two MenuManager classes, and both pairs are
// registered.
void registerGame() {
    // Being static, the flag keeps its value between calls, so a second call returns at the next
    // line and no type, shape or picture is handed over twice.
    static bool registered = false;
    if (registered) return;
    // Set before the work starts, so a call made from within the registration returns at once
    // instead of starting the pass again.
    registered = true;

    using skipper::TypeRegistry;
    namespace Ads = Packages::Advertisements;
    namespace Lifetimes = Packages::LifetimeManagement;
    namespace Times = Packages::TimeManagement;

    // framework: the game's update framework and lifetimes
    TypeRegistry::addEach<Lifetimes::ILifetimeBase, Lifetimes::ILifetime, Lifetimes::ILifetimeConstructable,
                          Lifetimes::ILifetimeInitializable, Lifetimes::ILifetimeDisposable, Lifetimes::Lifetime,
                          Lifetimes::LifetimeBehaviour, Times::IUpdatable, Times::IFixedUpdatable,
                          Times::ILateUpdatable, Times::TimeManager, Times::Timer>();
    // cameras
    TypeRegistry::addEach<CameraShake, Looking, SmoothFollowC>();
    // presentation
    TypeRegistry::addEach<Atmosphere, AtmosphereLook, Packages::Tools::CanvasCamera, GraphicsSwitch, RenderScaleSwitch,
                          Optimizer, RainFront, SetRenderQueue, rotate>();
    // Shapes and pictures do not go through addEach: each owner has a static function that defines
    // its whole set. A new mesh or picture class needs its own call here.
    CarMesh::defineShapes();
    FerryMesh::defineShapes();
    HarbourMeshes::defineShapes();
    GamePictures::definePictures();
    // piloting
    TypeRegistry::addEach<Control, EngineControl, RampLockShade, ShipControl, TouchController, WheelControl>();
    // shop
    TypeRegistry::addEach<ControllTuch, ShopManager>();
    // levelflow: the Brev flow and the older state-machine pair
    TypeRegistry::addEach<BrevMenu, ButtonClicks, SoundSetting, Brev::Destroyer, Brev::FakeLoading, Brev::GameManager,
                          Brev::LevelBtn, Brev::MenuManager, Brev::ShowHide, GameManager, MenuManager>();
    // The older pair's scenes would share a file with "Menu" and "Game" on a case-insensitive file
    // system, so they live in their own folder.
    skipper::SceneFile::placeScene(SceneNames::kSceneMenuOld, SceneNames::kSceneMenuOldFile);
    // Each call pairs one scene name with one file, so both old scenes need their own line.
    skipper::SceneFile::placeScene(SceneNames::kSceneGameOld, SceneNames::kSceneGameOldFile);
    // cargo
    TypeRegistry::addEach<BayMap, BerthPointer, CarPedal, DockingGuide, FirstHints, CarSteering, Cars, CheckFerryHelper,
                          LoadingRamp, RampHint, SailingControls, WaterFail, WinColl, WincounPlus>();
    // ads
    TypeRegistry::addEach<Ads::AdController, Ads::AdInfo, Ads::AdManager, Ads::AdvertisementsNotification,
                          Ads::RewardButton, Ads::TemplateUsage>();
    // The adverts bring their own pictures, defined here beside their types and apart from those
    // of GamePictures.
    Ads::AdvertPictures::definePictures();
    // Covered by the guard at the top like everything else here, so repeated calls of registerGame
    // install the catalogue once.
    Ads::HouseAdCatalogue::install();
}
