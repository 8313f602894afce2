#pragma once
// The ferry's motion: the telegraph's order becomes a lagging thrust along the bow, the wheel a
// torque about the vertical (the Left and Right keys turn the wheel), Up and Down add thrust of their
// own; the hull is kept level. At start it shows the selected vessel model (or, if that one is not
// owned, the best one that is) and takes its handling from the vessel's class and upgrades; two
// buttons raise and lower its ramps.
#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/physics/RigidBody.h"
#include "game/piloting/EngineControl.h"
#include "game/piloting/VesselHandling.h"

class ShipControl : public skipper::Behaviour {
public:
    static constexpr float kRampCooldown = 5.0f;  // the base vessel's lock; see rampLock()
    static constexpr float kRampClipSpeed = 0.1f;

    skipper::Handle<EngineControl> engine;
    skipper::Handle<skipper::RigidBody> rb;
    float speed = 0;   // thrust per unit of engine order
    float tspeed = 0;  // turning torque scale
    skipper::Handle<skipper::AnimationPlayer> anim;
    bool FrontRumpIsUp = false;
    bool BackRumpIsUp = false;
    float TimerBackRump = 0;  // ramp cooldown shared by both ramps
    std::vector<skipper::Handle<skipper::SceneObject>> Ferrys;

    void RumpChangeFront();
    void RumpChangeBack();
    // Lowers the bow (or stern) ramp if it is up, whatever the buttons' cooldown: for the docking,
    // which needs it down while the buttons are gone.
    void lowerRamp(bool bow);
    // A ramp's flag is set exactly while its last movement was down.
    bool rampDown(bool bow) const { return bow ? FrontRumpIsUp : BackRumpIsUp; }

    float engineLevel() const { return speedK; }
    // The vessel sailed and how it handles; set at start.
    int vessel() const { return vessel_; }
    const VesselHandling& handling() const { return handling_; }
    // Seconds a ramp button stays locked after a movement.
    float rampLock() const { return handling_.rampLock(); }
    // A ramp is between up and down.
    bool rampMoving() const;
    // The vessel a level is sailed in: the selected one if the player owns it, else the last
    // (largest) one owned; vessel 0 is free and always owned.
    static int SailedVessel(int selected, int models);
    // The wheel angle as a share of full rudder, -1..1.
    static float WheelFactor(float wheelAngle);

    void onStart() override;
    void onFrame() override;

private:
    // Raises a lowered ramp or lowers a raised one, and starts the buttons' cooldown.
    void moveRamp(bool bow);

    float speedK = 0;
    skipper::Handle<skipper::SceneObject> WHL;
    int vessel_ = 0;
    VesselHandling handling_;
};
