#pragma once
// The level scene "Game" from its files, played headless through the player's inputs: keys, and
// touches on the on-screen buttons and the car controls. Only the starting place of the ferry is
// set by hand (a scenario may begin just outside a berth, or mid-level).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "game/cargo/Cars.h"
#include "game/cargo/WinColl.h"
#include "game/piloting/ShipControl.h"
#include "game/vocabulary/LevelStage.h"
#include "game/vocabulary/ProgressKeys.h"
#include "game/vocabulary/SceneNames.h"
#include "support/Tap.h"
#include "support/World.h"

namespace cargo_test {

class Harbour : public ::testing::Test {
protected:
    void SetUp() override { WinColl::FrontFeryy = false; }

    void start(int level, int money = 0, int vessel = 0) {
        skipper::PreferenceStore::setInt(ProgressKeys::kSelectedVessel, vessel);
        // Only a bought vessel sails.
        skipper::PreferenceStore::setInt(ProgressKeys::vesselBought(vessel), 1);
        skipper::PreferenceStore::setInt(ProgressKeys::kLevelCurrent, level);
        skipper::PreferenceStore::setInt(ProgressKeys::kMoney, money);
        world.load(SceneNames::kSceneGame);
        world.step();
        wc = skipper::Scene::find(SceneNames::kFerry)->getComponent<WinColl>();
        body = wc->getComponent<skipper::RigidBody>();
        ship = wc->getComponent<ShipControl>();
        // The selected vessel's hull, a child "Port" of its model.
        auto hull =
            ship->Ferrys.at(size_t(vessel))->findChild(SceneNames::kNamePort)->getComponent<skipper::BoxCollider>();
        halfLength = hull->size.z / 2;
    }

    skipper::Transform& berth(int n) const { return wc->prichal.at(size_t(n - 1))->transform(); }

    // The ferry lies `gap` metres off berth n's quay, on the berth's axis, bow (or stern) first.
    void placeOff(int n, float gap, bool bowIn = true) {
        skipper::Transform& b = berth(n);
        const glm::vec3 out = b.forward();
        wc->transform().setPosition(b.position() + out * (gap + halfLength));
        glm::vec3 e = b.eulerAngles();
        wc->transform().setEulerAngles({0, bowIn ? e.y + 180 : e.y, 0});
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
        world.step();
    }

    // Distance from the ferry's end nearest to berth n to its quay face, along the berth's axis.
    float gapTo(int n) const {
        skipper::Transform& b = berth(n);
        return glm::dot(wc->transform().position() - b.position(), b.forward()) - halfLength;
    }

    // Presses and releases a touch on the middle of a UI element.
    void tap(const std::string& name) { skipper::test::tap(world, name, 7); }

    void hold(skipper::Key k, float seconds) {
        world.input().keyDown(k);
        world.stepSeconds(seconds);
        world.input().keyUp(k);
        world.step();
    }

    // Creeps toward berth n's quay on the arrow keys until the ferry docks (or time runs out):
    // a short push, a coast, astern when it closes too fast.
    bool creepIn(int n, bool bowIn = true, float seconds = 90) {
        const skipper::Key ahead = bowIn ? SceneNames::kKeyAhead : SceneNames::kKeyAstern;
        const skipper::Key astern = bowIn ? SceneNames::kKeyAstern : SceneNames::kKeyAhead;
        const float wasStage = wc->LVL;
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            if (wc->prichalil || wc->win || wc->LVL != wasStage) return true;
            const float gap = gapTo(n);
            const glm::vec3 toQuay = -berth(n).forward();
            const float closing = glm::dot(body->velocity(), toQuay);
            const float want = gap > 8 ? 2.0f : 0.6f;
            skipper::Key press = closing < want * 0.8f ? ahead : closing > want * 1.3f ? astern : skipper::Key::Unknown;
            for (skipper::Key k : {ahead, astern})
                if (k != press && skipper::Input::getKey(k)) world.input().keyUp(k);
            if (press != skipper::Key::Unknown && !skipper::Input::getKey(press)) world.input().keyDown(press);
            world.step();
        }
        return false;
    }

    // Holds the on-screen accelerator until the car being driven is stowed.
    bool driveAboard(float seconds = 40) {
        Cars* driving = wc->NowCar.get();
        auto gas = skipper::Scene::find(SceneNames::kCarGas);
        const glm::vec2 c = skipper::test::centreOf(*gas);
        world.input().touchDown(8, c);
        bool stowed = false;
        for (int frame = 0; frame < int(seconds * 60) && !stowed; ++frame) {
            world.step();
            stowed = !driving->enabled();
        }
        world.input().touchUp(8, c);
        world.step();
        return stowed;
    }

    skipper::test::World world;
    float halfLength = 0;
    skipper::Handle<WinColl> wc;
    skipper::Handle<skipper::RigidBody> body;
    skipper::Handle<ShipControl> ship;
};

}  // namespace cargo_test
