// Physics, animation and vehicle components as scene files describe them.
#include <gtest/gtest.h>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/vehicle/CarCameraSettings.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "support/World.h"

using namespace skipper;

namespace {

// Objects are listed flat and joined by id: `parent` 1 puts Hinge and Post under the Ferry, and
// the ChaseCamera's `target` 4 names the Car. The two freeze fields are spelled differently on
// purpose of coverage, one as an array and one as an object of named axes. The assertions below
// repeat these numbers, so change both together.
const char* kFerry = R"({"objects": [
  {"id": 1, "name": "Ferry", "components": [
    {"type": "RigidBody", "fields": {"mass": 5000, "drag": 0.5, "isKinematic": true,
                                     "freezePosition": [false, true, false], "freezeRotation": {"x": true, "z": true}}},
    {"type": "BoxCollider", "fields": {"size": [10, 1, 24], "center": [0, 0.5, 0]}}]},
  {"id": 2, "name": "Hinge", "parent": 1, "components": [
    {"type": "AnimationPlayer", "fields": {"clips": [
      {"name": "FrontDown", "length": 1, "speed": 0.1, "tracks": [
        {"path": "", "keys": [{"time": 0, "rotation": [90, 0, 0]}, {"time": 1, "position": [0, 1, 0], "rotation": [-14, 0, 0]}]}]},
      {"name": "FrontUp", "length": 1, "tracks": []}]}}]},
  {"id": 3, "name": "Post", "parent": 1, "components": [
    {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 2, "direction": 2, "isTrigger": true}},
    {"type": "MeshCollider", "enabled": false, "fields": {"points": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]]}}]},
  {"id": 4, "name": "Car", "components": [
    {"type": "CarController", "enabled": false, "fields": {"engineRunning": true, "handBrakeInput": 1,
                                                         "isDriverControl": false, "drive": "Rear", "wheelObjects": [null, null, null, null]}},
    {"type": "CarCameraSettings", "enabled": false, "fields": {"distance": 9, "height": 5}}]},
  {"id": 5, "name": "Camera", "components": [
    {"type": "ChaseCamera", "fields": {"target": 4, "distance": 40, "height": 15}}]}
]})";

TEST(PhysicsSceneData, ComponentsReadTheirFieldsFromSceneFiles) {
    test::World world;
    SceneFile::addText(kFerry, "ferry.json");
    auto ferry = Scene::find("Ferry");
    auto rb = ferry->getComponent<RigidBody>();
    EXPECT_FLOAT_EQ(rb->mass, 5000);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_EQ(rb->freezePosition, glm::bvec3(false, true, false));
    // The file names just x and z here, so the axis left out, y, has to read as false.
    EXPECT_EQ(rb->freezeRotation, glm::bvec3(true, false, true));
    EXPECT_EQ(ferry->getComponent<BoxCollider>()->size, glm::vec3(10, 1, 24));

    auto player = ferry->findChild("Hinge")->getComponent<AnimationPlayer>();
    ASSERT_EQ(player->clips.size(), 2u);
    const AnimationClip& down = player->clip("FrontDown");
    EXPECT_FLOAT_EQ(down.speed, 0.1f);
    // FrontUp gives no speed in the file, so 1 is the default that a clip falls back to, while
    // FrontDown's 0.1 shows that a given speed replaces it.
    EXPECT_FLOAT_EQ(player->clip("FrontUp").speed, 1);
    ASSERT_EQ(down.tracks.size(), 1u);
    ASSERT_EQ(down.tracks[0].keys.size(), 2u);
    EXPECT_EQ(down.tracks[0].keys[1].position, glm::vec3(0, 1, 0));
    EXPECT_EQ(down.tracks[0].keys[1].rotation, glm::vec3(-14, 0, 0));

    auto post = ferry->findChild("Post");
    auto capsule = post->getComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction, 2);
    EXPECT_TRUE(capsule->isTrigger);
    // This collider is switched off in the file, yet its fields are read and getComponent still
    // finds it, as with the disabled CarController below.
    EXPECT_EQ(post->getComponent<MeshCollider>()->points.size(), 4u);

    auto car = Scene::find("Car")->getComponent<CarController>();
    EXPECT_FALSE(car->enabled());
    EXPECT_TRUE(car->engineRunning);
    EXPECT_EQ(car->drive, CarController::Drive::Rear);
    EXPECT_FALSE(car->isDriverControl);
    auto cam = Scene::find("Camera")->getComponent<ChaseCamera>();
    // Compared by address: the id in the file has to resolve to the Car's own transform in this
    // scene, not to one with equal values.
    EXPECT_EQ(cam->target.get(), &Scene::find("Car")->transform());
    EXPECT_FLOAT_EQ(cam->distance, 40);

    // And back: what is written reads the same.
    std::string text = SceneFile::saveText();
    EXPECT_NE(text.find("\"freezePosition\""), std::string::npos);
    // The reset sits between saving and loading so that the lookups below find objects built from
    // the saved text. Handles taken above belong to the earlier scene, which is why the player is
    // looked up again.
    Engine::reset();
    SceneFile::addText(text, "saved.json");
    auto player2 = Scene::find("Hinge")->getComponent<AnimationPlayer>();
    EXPECT_FLOAT_EQ(player2->clip("FrontDown").tracks[0].keys[1].rotation.x, -14);
    EXPECT_EQ(Scene::find("Ferry")->getComponent<RigidBody>()->freezeRotation, glm::bvec3(true, false, true));
}

// Each case must make the load throw a SceneLoadError that tells both what is wrong and in which
// file, and must leave no object behind.
TEST(PhysicsSceneData, BadValuesAreNamed) {
    struct Case {
        const char* fields;
        const char* says;
    };
    // Every entry has one mistake, and `says` is the part of the message that identifies it. The
    // misspelt `lenght` is deliberate: an unknown key has to be reported, not skipped. In the keys
    // case the times run 1 then 0.5, which breaks their ascending order.
    const Case cases[] = {
        {R"({"freezePosition": [true, false]})", "three axes [x, y, z]"},
        {R"({"freezeRotation": {"x": true, "w": true}})", "three axes [x, y, z]"},
        {R"({"clips": [{"length": 1}]})", "needs a `name`"},
        {R"({"clips": [{"name": "A", "length": 1, "tracks": [{"keys": [{"time": 1}, {"time": 0.5}]}]}]})",
         "comes before the key ahead of it"},
        {R"({"clips": [{"name": "A", "length": 1, "tracks": [{"keys": [{"time": 0, "rotation": [1, 2]}]}]}]})",
         "`rotation` expects [x, y, z]"},
        {R"({"clips": [{"name": "A", "lenght": 1}]})", "unknown key `lenght`"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        test::World world;
        // The component is chosen from the text of the case: fields that mention "clips" go to an
        // AnimationPlayer, all others to a RigidBody. A case for a third component type needs this
        // choice extended.
        std::string type = std::string(c.fields).find("clips") != std::string::npos ? "AnimationPlayer" : "RigidBody";
        std::string text = R"({"objects": [{"id": 1, "name": "Thing", "components": [{"type": ")" + type +
                           R"(", "fields": )" + c.fields + "}]}]}";
        try {
            SceneFile::addText(text, "bad.json");
            // Reached when addText returns normally, so a bad value that loads without complaint
            // fails the test.
            ADD_FAILURE() << "loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
        }
        // The object's id and name are valid and stand ahead of the bad fields, so this checks
        // that a failed load does not leave a half-built Thing in the scene.
        EXPECT_FALSE(Scene::find("Thing"));
    }
}

}  // namespace
