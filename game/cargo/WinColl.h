#pragma once
// The ferry's berth watch, on the object "Ferry". While the ferry lies still in the active berth
// with all five position marks set it counts as docked: at the start berth the ferry is frozen,
// the level's cars appear and the first car takes over (the cars load themselves, then raise the
// stage by 0.1 and activate the destination berth); at the destination berth the level is won.
// It also counts hull crashes (five lose), shows the crash count and the docking accuracy, turns
// the arrow toward the active berth and resumes the level after a loss.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"

class Cars;

class WinColl : public skipper::Behaviour {
public:
    static constexpr float kDockedSpeed = 0.2f;    // at most this fast counts as lying still
    static constexpr float kCrashCooldown = 2.0f;  // the base vessel's; the hull upgrade lengthens it
    static constexpr int kCrashLimit = 5;
    static constexpr int kContinuePrice = 100;

    std::vector<skipper::Handle<skipper::SceneObject>> prichal;  // berth n at n - 1
    glm::vec3 forST{0};                                          // the arrow's target
    skipper::Handle<skipper::SceneObject> strelka;
    int crush = 0;
    skipper::Handle<skipper::SceneObject> CrashBack;
    skipper::Handle<skipper::Text> CrushText;
    skipper::Handle<skipper::RigidBody> carRG;  // the ferry's own body
    float StopTimer = 0;
    skipper::Handle<skipper::Text> StopTimerText;
    int WinCount = 0;  // docking accuracy, percent
    skipper::Handle<skipper::Text> Winpercent;
    bool EnterWinZOne = false;
    skipper::Handle<skipper::SceneObject> Accur;
    skipper::Handle<skipper::SceneObject> Timertuwin;
    skipper::Handle<skipper::SceneObject> GameMenu;
    std::vector<skipper::Handle<skipper::SceneObject>> Cars;  // every level's cars, by table index
    std::vector<skipper::Handle<skipper::CarController>> carControllers;
    skipper::Handle<skipper::SceneObject> RumpelControl;
    skipper::Handle<skipper::SceneObject> WheelControl;
    float LVL = 0;  // level stage
    bool prichalil = false;
    skipper::Handle<skipper::ChaseCamera> chaseCamera;
    skipper::Handle<skipper::UiImage> Gaz;
    skipper::Handle<skipper::UiImage> Brake;
    skipper::Handle<skipper::UiImage> Wheel;
    float CrashTimer = 0;
    bool LeftMark = false;
    bool RightMark = false;
    bool CenterMark = false;
    bool FrontMark = false;
    bool BackMark = false;
    bool win = false;
    skipper::Handle<::Cars> NowCar;
    std::vector<skipper::Handle<skipper::SceneObject>> FerrysDots;
    std::vector<skipper::Handle<skipper::SceneObject>> FrontFerryDots;
    std::vector<skipper::Handle<skipper::SceneObject>> BackFerryDots;
    static inline bool FrontFeryy = false;  // the bow reached the berth first; class-wide
    int FrontFeryyLastUsed = 0;

    void SoundPlay(std::string s);
    void Continue();
    void AmazonCont();
    void StopTimerV();

    bool allMarks() const { return LeftMark && RightMark && CenterMark && FrontMark && BackMark; }

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onTriggerStay(skipper::Collider& other) override;
    void onTriggerExit(skipper::Collider& other) override;
    void onContact(skipper::Collider& other) override;
    // White water at the point of a crash, from the ferry's Spray if it has one.
    void throwSpray();

    // The ferry's speed just before this step's contacts: what a knock is judged by.
    float impactSpeed() const;

private:
    void handOverToFirstCar(int berthIndex, int firstCar);
    void countCrash(const std::string& what);
    void leaveZone();
    float speedBeforeStep_ = 0;
    skipper::Handle<skipper::Collider> zone_;  // the berth trigger the panel was shown for
    void winLevel();
    void resume();
};
