#pragma once
// One car of the level. After the first docking the player drives the level's cars aboard one by
// one, each to its parking marker on the deck; there it is stowed (braked, kinematic, parented to
// the ferry) and the next car takes over. The last car hands control back to the ferry, raises
// the stage by 0.1 and activates the destination berth. Each car counts its own crashes (five
// lose), loses the level in water, and is put back at its start place by a continue.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarCameraSettings.h"
#include "engine/vehicle/CarController.h"

class WinColl;

class Cars : public skipper::Behaviour {
public:
    static constexpr float kCrashCooldown = 2.0f;
    static constexpr int kCrashLimit = 5;
    // A driven car that the player cannot move (tipped over, wedged) for this long goes back to
    // its start place, as after a fall into the water.
    static constexpr float kStuckSeconds = 5.0f;

    skipper::Handle<skipper::CarController> ThisCar;
    float LVL = 0;  // this car's level stage
    skipper::Handle<WinColl> GS;
    skipper::Handle<skipper::CarCameraSettings> carCamera;
    bool LVL5 = false;
    skipper::Handle<skipper::SceneObject> ThisCarG;
    skipper::Handle<skipper::RigidBody> carRG;
    skipper::Handle<Cars> NextCar;
    skipper::Handle<skipper::Text> CrushCarText;
    skipper::Handle<skipper::SceneObject> CrushCarBack;
    int crush = 0;
    float CrashTimer = 0;
    bool inWater = false;
    skipper::Handle<skipper::Transform> StartPosition;

    // Puts a car that went into the water back at its start place.
    void OnaBoard();
    // Puts the car back at its start place, at rest.
    void PutBack();

    void onStart() override;
    void onFrame() override;
    void onContact(skipper::Collider& other) override;
    void onTriggerEnter(skipper::Collider& other) override;
    void onTriggerStay(skipper::Collider& other) override;

private:
    void handOver(int next, int markerOn, int markerOff, bool early);
    void finish(int berthIndex, int markerOff, bool disableLast);
    void stowOnFerry();
    void holdWhileRampMoves();
    void watchForStuck();

    bool heldForRamp_ = false;
    float stuckFor_ = 0;
};
