#pragma once
// The older, state-machine level flow's menu (scene "menu"): a main panel and a level panel, moved
// on and off screen rather than deactivated, and level buttons open up to one past the highest
// level finished. Its record shares the store keys of the state-machine GameManager.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Picture.h"

namespace skipper {
class RectTransform;
class SceneObject;
}  // namespace skipper

class MenuManager : public skipper::Behaviour {
public:
    struct PlayerInfo {
        int LevelCurrent = 0;
        int LevelEnded = 0;
        int LevelMax = 0;  // set by the scene, never stored
        int Score = 0;
    };

    skipper::Handle<skipper::RectTransform> MainMenu;
    skipper::Handle<skipper::RectTransform> LevelMenu;
    skipper::Picture blocked;            // a locked level's button picture
    std::vector<skipper::Picture> star;  // 0..3 stars, then the locked star picture at 4
    // Index i is level i+1; each has the children "Image" (stars) and "Text" (label).
    std::vector<skipper::Handle<skipper::SceneObject>> lvlButton;
    skipper::Handle<skipper::SceneObject> textLoading;  // its text is switched on while a level loads
    PlayerInfo playerInfo;

    void onCreate() override;

    void LoadLevel(int levelID);
    // Panels only move: on screen at 0, 0, off screen at x 10000.
    void ShowPanel(skipper::Handle<skipper::SceneObject> panel);
    void HidePanel(skipper::Handle<skipper::SceneObject> panel);

    void SavePlayerData();
    void LoadPlayerData();
};
