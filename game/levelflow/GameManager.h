#pragma once
// The controller of a running level, on the level canvas "CanvasGame": freezes and unfreezes the
// level, shows the pause, win and lose popups, pays and scores a win into the progress store and
// carries the player on to the next level, the same level again or the menu.
//
// The level's run state is the engine's time scale: 0 frozen (pause, win, loss), 1 running.
// Nothing here checks the scene's setup: an unset popup or a star array shorter than 3 stops the
// operation where it is used, and the engine's fault isolation logs it. A win therefore writes
// money and score before it touches a popup, and the stars key last.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace skipper {
class SceneObject;
class Text;
}  // namespace skipper

namespace Brev {

class GameManager : public skipper::Behaviour {
public:
    int scoresOnCurrentLevel = 0;  // this level's win score
    skipper::Handle<skipper::SceneObject> popupPause;
    skipper::Handle<skipper::SceneObject> popupWin;
    skipper::Handle<skipper::SceneObject> popupLose;              // the continue operations hide it again
    std::vector<skipper::Handle<skipper::SceneObject>> starsOn;   // three lit stars, first star first
    std::vector<skipper::Handle<skipper::SceneObject>> starsOff;  // three unlit stars, same order
    skipper::Handle<skipper::Text> loseReason;                    // the lose popup's line saying why

    // The stored instance while it lives, else the first in the loaded scenes, else a new object
    // "GameManager" carrying a new one.
    static skipper::Handle<GameManager> Instance();

    void Win();
    void Lose();
    // Lose, with the reason the popup gives ("Five ferry crashes").
    void LoseBecause(const std::string& why);
    static constexpr char kLostFerryCrashes[] = "Five ferry crashes";
    static constexpr char kLostCarCrashes[] = "Five crashes of one car";
    static constexpr char kLostCarInWater[] = "A car went into the water";
    static constexpr char kLostByKey[] = "Given up (L)";

    // Bound to buttons.
    void BtnPauseOnOff(bool b);
    void BtnRestart();
    void BtnNextLevel();
    void BtnMainMenu();
    void SoundPlay(std::string s);

    // The development key.
    void onFrame() override;

private:
    static inline skipper::Handle<GameManager> instance_;
};

}  // namespace Brev
