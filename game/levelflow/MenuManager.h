#pragma once
// The main menu: seeds the progress store at its creation, unlocks the level after each won one,
// builds the level list from one template button, and starts levels, switches the sound, opens
// the privacy page and quits. The shop lives in the same scene; while it changes the shown vessel
// the menu hides its start and back buttons and ignores its start button.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Picture.h"

namespace skipper {
class AudioListener;
class SceneObject;
class UiImage;
}  // namespace skipper

class ShopManager;

namespace Brev {

class LevelBtn;

class MenuManager : public skipper::Behaviour {
public:
    int levelMax = 6;  // the number of levels; 1 or more
    skipper::Handle<skipper::SceneObject> popupLevels;
    skipper::Handle<skipper::SceneObject> textLoading;       // shown when start goes straight into level 1
    skipper::Handle<skipper::SceneObject> textLoadingLevel;  // shown when btnLevel starts a level
    skipper::Handle<skipper::SceneObject> popupShop;
    skipper::Handle<skipper::UiImage> imgSoundBtn;
    skipper::Picture spSoundOn;
    skipper::Picture spSoundOff;
    skipper::Handle<skipper::SceneObject> goPanelLevels;  // holds the level buttons; its layout arranges them
    skipper::Handle<skipper::SceneObject> goButtonLevel;  // the template, level 1, already in the panel
    std::vector<skipper::Handle<LevelBtn>> levelBtns;     // built at creation: entry N-1 is level N
    skipper::Handle<skipper::AudioListener> cameraAudioListener;
    skipper::Handle<skipper::SceneObject> controllTuch;  // the vessel swipe area
    skipper::Handle<skipper::SceneObject> buttonStartLvl;
    skipper::Handle<skipper::SceneObject> buttonBackMenu;
    skipper::Handle<ShopManager> shopManager;

    void onCreate() override;
    void onFrame() override;

    // Bound to buttons.
    void btnStart();
    void btnLevel(int n);
    void btnSoundOnOff();
    void OpenPrivacyPolicy();
    void btnQuit();

    void PlayerPrefsLoad();
    void LoadLevelButtons();

    // The log line of a level start.
    static std::string levelLoadedLine(int level);
};

}  // namespace Brev
