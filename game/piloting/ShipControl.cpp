#include "game/piloting/ShipControl.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ReferenceFault.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/piloting/WheelControl.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"

using skipper::Input;
using skipper::Log;
using skipper::Time;

float ShipControl::WheelFactor(float wheelAngle) {
    // Full rudder at 90 degrees either way: past it the ferry turns no harder, to port or starboard.
    return std::clamp(wheelAngle / 90.0f, -1.0f, 1.0f);
}

int ShipControl::SailedVessel(int selected, int models) {
    auto owned = [](int v) { return v == 0 || skipper::PreferenceStore::hasKey(ProgressKeys::vesselBought(v)); };
    if (selected >= 0 && selected < models && owned(selected)) return selected;
    for (int v = models - 1; v > 0; --v)
        if (owned(v)) return v;
    return 0;
}

void ShipControl::onStart() {
    int index = skipper::PreferenceStore::getInt(ProgressKeys::kSelectedVessel);
    if (index < 0 || index >= int(Ferrys.size())) {
        if (Ferrys.empty()) throw skipper::ReferenceFault("`Ferrys` of " + describe() + " holds no vessel model");
        // A stored index from elsewhere must not leave the level without a ferry; the store keeps it.
        Log::error("\"" + std::string(ProgressKeys::kSelectedVessel) + "\" holds " + std::to_string(index) + ", but " +
                   describe() + " has vessel models 0 to " + std::to_string(Ferrys.size() - 1) + "; showing model 0");
        index = 0;
    }
    // The shop stores a browsed vessel as the selection whether or not it is bought; only a bought
    // one sails, so buying means something.
    const int sailed = SailedVessel(index, int(Ferrys.size()));
    if (sailed != index)
        Log::info("vessel " + std::to_string(index) + " is not owned; sailing vessel " + std::to_string(sailed));
    index = sailed;
    vessel_ = index;
    handling_ = VesselHandling::stored(index);
    skipper::Handle<skipper::SceneObject> model = Ferrys[size_t(index)];
    model->setActive(true);
    anim = model->getComponent<skipper::AnimationPlayer>();
    WHL = skipper::Scene::find(SceneNames::kWheelController);
    rb = getComponent<skipper::RigidBody>();
    for (const char* clip :
         {SceneNames::kClipFrontUp, SceneNames::kClipFrontDown, SceneNames::kClipBackUp, SceneNames::kClipBackDown})
        anim->setSpeed(clip, kRampClipSpeed * VesselHandling().rampSeconds / handling_.rampSeconds);
}

bool ShipControl::rampMoving() const {
    return anim && (anim->isPlaying(SceneNames::kClipFrontUp) || anim->isPlaying(SceneNames::kClipFrontDown) ||
                    anim->isPlaying(SceneNames::kClipBackUp) || anim->isPlaying(SceneNames::kClipBackDown));
}

void ShipControl::onFrame() {
    const float dt = Time::deltaTime();
    TimerBackRump -= dt;

    // The vessel's class and upgrades scale what the scene gives (1 for the base vessel).
    const float thrust = speed * handling_.thrust;
    const float torque = tspeed * handling_.turning;
    // The Left and Right keys turn the wheel (WheelControl), so they steer through it below.
    if (Input::getKey(SceneNames::kKeyAhead))
        rb->addRelativeForce({0, 0, thrust * dt});
    else if (Input::getKey(SceneNames::kKeyAstern))
        rb->addRelativeForce({0, 0, (thrust / -1.5f) * dt});

    // A heavy engine answers slowly: a first-order lag of 0.1 per second toward the order.
    const float order = engine->GetEngine();
    speedK += (order - speedK) * std::clamp(0.1f * handling_.engineResponse * dt, 0.0f, 1.0f);
    rb->addRelativeForce({0, 0, speedK * thrust * dt});

    const float wheel = WHL->getComponent<WheelControl>()->angle;
    rb->addTorque({0, dt * torque * WheelFactor(wheel), 0});

    glm::vec3 e = transform().eulerAngles();
    transform().setEulerAngles({0, e.y, 0});
}

void ShipControl::RumpChangeFront() {
    if (TimerBackRump > 0) return;
    moveRamp(true);
}

void ShipControl::RumpChangeBack() {
    if (TimerBackRump > 0) return;
    moveRamp(false);
}

void ShipControl::lowerRamp(bool bow) {
    if (!rampDown(bow)) moveRamp(bow);
}

void ShipControl::moveRamp(bool bow) {
    bool& down = bow ? FrontRumpIsUp : BackRumpIsUp;
    if (down) {
        anim->play(bow ? SceneNames::kClipFrontUp : SceneNames::kClipBackUp);
        Log::info(bow ? "playThisFrontUpSheeeet" : "playThisBackUpSheeeet");
    } else {
        anim->play(bow ? SceneNames::kClipFrontDown : SceneNames::kClipBackDown);
        Log::info(bow ? "playThisFrontDownSheeeet" : "playThisBackDownSheeeet");
    }
    down = !down;
    TimerBackRump = rampLock();
}

SKIPPER_TYPE(ShipControl, "ShipControl") {
    type.base<skipper::Behaviour>();
    type.field("engine", &ShipControl::engine);
    type.field("rb", &ShipControl::rb);
    type.field("speed", &ShipControl::speed);
    type.field("tspeed", &ShipControl::tspeed);
    type.field("anim", &ShipControl::anim);
    type.field("FrontRumpIsUp", &ShipControl::FrontRumpIsUp);
    type.field("BackRumpIsUp", &ShipControl::BackRumpIsUp);
    type.field("TimerBackRump", &ShipControl::TimerBackRump);
    type.field("Ferrys", &ShipControl::Ferrys);
    type.op("RumpChangeFront", &ShipControl::RumpChangeFront);
    type.op("RumpChangeBack", &ShipControl::RumpChangeBack);
}
