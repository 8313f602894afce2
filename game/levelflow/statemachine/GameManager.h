#pragma once
// The older, state-machine level flow's game side (scene "game"): a named game state, a small
// player record kept in its own store keys, and the game, win and lose screens. Only the buttons
// of its own scenes call it; the gameplay reports to Brev::GameManager instead.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Picture.h"

namespace skipper {
class SceneObject;
}

class GameManager : public skipper::Behaviour {
public:
    struct PlayerInfo {
        int LevelCurrent = 0;
        int LevelEnded = 0;  // the highest level won
        int LevelMax = 0;    // set by the scene, never stored
        int Score = 0;
        int Star = 0;  // never stored
    };
    enum class GameState { Play = 0, Pause = 1, Win = 2, Lose = 3 };

    skipper::Handle<skipper::SceneObject> screenGame;
    skipper::Handle<skipper::SceneObject> screenPause;  // nothing shows or hides it
    skipper::Handle<skipper::SceneObject> screenWin;    // its child "Image" shows the stars
    skipper::Handle<skipper::SceneObject> screenLose;
    GameState gameState = GameState::Play;
    PlayerInfo playerInfo;
    std::vector<skipper::Picture> star;  // index n shows n stars, 0..3

    void onCreate() override;

    // "Play", "Pause", "Win" or "Lose", exactly.
    void ChangeState(std::string state);
    void Win();
    void Lose();
    void LevelRestart();
    void LoadMenu();
    void LoadMenulLevel();

    void SavePlayerData();
    void LoadPlayerData();

    static const char* stateName(GameState s);
};
