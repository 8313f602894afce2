#pragma once
// The menu scene ("Menu": main menu, level list, shop, vessel preview) run headless, with a
// stand-in "Game" that only records that it was loaded, and the player's ways in: touches on
// buttons, bound calls as the UI makes them, drags.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneEvent.h"
#include "support/Tap.h"
#include "support/World.h"

namespace skipper::test {

inline const std::filesystem::path kScenesDir = std::filesystem::path(SKIPPER_SOURCE_DIR) / "scenes";

inline nlohmann::json sceneDocument(const std::string& relative) {
    std::ifstream in(kScenesDir / relative);
    return nlohmann::json::parse(in);
}

// The menu scene's document (its parts).
inline nlohmann::json menuDocument() { return sceneDocument("Menu.json"); }

// Any object of that name active in the world (inactive ones of the same name may exist).
inline bool activeObject(const std::string& name) {
    for (auto* o : Scene::objects())
        if (o->name() == name && o->activeInHierarchy() && !o->destroyPending()) return true;
    return false;
}

// The first object of that name, active or not.
inline Handle<SceneObject> anyObject(const std::string& name) {
    for (auto* o : Scene::objects())
        if (o->name() == name && !o->destroyPending()) return Handle<SceneObject>(o);
    return Handle<SceneObject>::missing("no object named \"" + name + "\"");
}

class MenuWorld : public ::testing::Test {
protected:
    static constexpr char kLevelStandIn[] = "LevelStandIn";

    void SetUp() override {
        SceneManager::registerScene("Game", [] { SceneObject::create(kLevelStandIn); });
        useMenu(menuDocument());
    }

    // The scenes by their files again, for the tests that follow in this process.
    void TearDown() override {
        for (const char* name : {"Game", "Menu"}) SceneManager::registerScene(name, SceneFile::prepareScene(name));
    }

    // Registers a (possibly changed) menu document as "Menu" and loads it, one frame run.
    void useMenu(const nlohmann::json& menu) {
        SceneManager::registerScene("Menu", SceneFile::prepareText(menu.dump(), (kScenesDir / "Menu.json").string()));
        loadMenu();
    }
    // A fresh start of the menu, as coming back from a level.
    void loadMenu() {
        world.load("Menu");
        world.step();
    }
    bool levelLoaded() const { return activeObject(kLevelStandIn); }

    // As a bound UI event calls it: through the registry, under the engine's fault isolation.
    void call(const std::string& object, const std::string& type, const std::string& operation,
              OpArgument argument = {}) {
        SceneEvent e;
        e.addCall(anyObject(object), type, operation, std::move(argument));
        e.invoke();
    }

    // An active object by name, or by a path of child names below one ("UpgradeEngine/Buy").
    static Handle<SceneObject> find(const std::string& path) {
        size_t slash = path.find('/');
        auto object = Scene::find(path.substr(0, slash));
        while (object && slash != std::string::npos) {
            const size_t next = path.find('/', slash + 1);
            object = object->findChild(path.substr(slash + 1, next - slash - 1));
            slash = next;
        }
        return object;
    }
    glm::vec2 centreOf(const std::string& name) const { return test::centreOf(*find(name)); }
    // A touch pressed and released on the middle of an element, a frame each.
    void click(const std::string& name) {
        ASSERT_TRUE(find(name)) << "no active " << name;
        tap(world, find(name));
    }

    World world;
};

}  // namespace skipper::test
