#include <gtest/gtest.h>

#include "PilotingScene.h"
#include "support/World.h"
#include "engine/core/Scene.h"
#include "game/piloting/ShipControl.h"
#include "game/piloting/WheelControl.h"

using namespace skipper;

TEST(PilotingScene, Experiment) {
    test::World world;
    auto doc = nlohmann::json::parse(piloting_test::combinedPartsText());
    for (auto& o : doc["objects"])
        for (auto& c : o.value("components", nlohmann::json::array())) (void)c;
    for (auto& o : doc["objects"]) {
        if (!o.contains("components")) continue;
        for (auto& c : o["components"]) {
            if (c["type"] == "RigidBody") { c["fields"].erase("freezePosition"); c["fields"].erase("freezeRotation"); }
            if (c["type"] == "AnimationPlayer") c["fields"].erase("clips");
        }
    }
    SceneManager::loadNow("x", SceneFile::prepareText(doc.dump(), "x"));
    auto ferry = Scene::find("Ferry");
    auto ship = ferry->getComponent<ShipControl>();
    auto rb = ferry->getComponent<RigidBody>();
    rb->freezePosition = {false, true, false};
    rb->freezeRotation = {true, false, true};
    for (auto m : ship->Ferrys) {
        auto a = m->getComponent<AnimationPlayer>();
        for (auto n : {"FrontUp", "FrontDown", "BackUp", "BackDown"}) { AnimationClip c; c.name = n; a->addClip(c); }
    }
    world.step(3);
    for (auto& l : world.log()) std::printf("%s\n", l.text.c_str());
    ship->engine->FullA();
    for (int s = 0; s <= 60; s += 5) {
        std::printf("t=%d v=%.2f z=%.1f k=%.3f\n", s, rb->speed(), ferry->transform().position().z, ship->engineLevel());
        world.stepSeconds(5);
    }
    ship->engine->FullR();
    for (int s = 0; s <= 60; s += 5) {
        std::printf("astern t=%d vz=%.2f\n", s, rb->velocity().z);
        world.stepSeconds(5);
    }
    ship->engine->STOP();
    for (int s = 0; s <= 60; s += 10) {
        std::printf("stop t=%d v=%.2f\n", s, rb->speed());
        world.stepSeconds(10);
    }
    auto wheel = Scene::find("WHEELCONTROLLER");
    wheel->setActive(false);
    wheel->getComponent<WheelControl>()->angle = 90;
    ship->engine->FullA();
    world.stepSeconds(60);
    for (int s = 0; s <= 10; s += 1) {
        std::printf("turn t=%d w=%.4f rad/s heading=%.1f\n", s, rb->angularVelocity().y, ferry->transform().eulerAngles().y);
        world.stepSeconds(1);
    }
    for (auto& l : world.log()) std::printf("%s\n", l.text.c_str());
}
