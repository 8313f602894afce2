// scripts/check-layers over small trees: a clean one passes, each planted misfit (an include
// against the engine's or the game's map, a library's name outside its folder) fails naming the
// file, the line and what it reached.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/RunSkipper.h"

namespace {

using skipper::test::runCommand;
using skipper::test::ScratchDir;

// One file of a scratch tree: a path relative to the tree's root and the whole content. Both point
// at string literals, so a File owns nothing and can be copied freely.
struct File {
    const char* path;
    const char* text;
};

// A small tree that fits the map: every kind of include the check lets through.
const std::vector<File> kClean = {
    {"engine/core/Handle.h", "#pragma once\n#include <string>\n"},
    {"engine/core/SceneObject.h",
     "#pragma once\n#include \"engine/core/Handle.h\"\n#include \"engine/reflect/TypeRegistry.h\"\n"},
    {"engine/reflect/TypeRegistry.h", "#pragma once\n#include \"engine/core/Handle.h\"\n"},
    {"engine/scenefile/SceneFile.cpp", "#include \"engine/core/SceneObject.h\"\n#include <nlohmann/json.hpp>\n"},
    {"engine/input/Input.cpp", "#include \"engine/core/SceneObject.h\"\n"},
    {"engine/physics/BodyRecord.h", "#pragma once\n#include <btBulletDynamicsCommon.h>\n"},
    {"engine/physics/PhysicsWorld.cpp",
     "#include \"engine/physics/BodyRecord.h\"\n#include \"engine/scenefile/SceneFile.h\"\n"},
    {"engine/render/Renderer.cpp", "#include \"engine/ui/Canvas.h\"\n  #  include \"engine/input/Input.h\"\n"},
    {"engine/services/AdsSdk.cpp", "#include \"engine/ui/Canvas.h\"\n#include \"engine/render/Renderer.h\"\n"},
    {"engine/app/Runtime.cpp",
     "#include \"engine/vehicle/CarController.h\"\n#include \"engine/services/AdsSdk.h\"\n#include <SDL.h>\n"},
    {"game/levelflow/GameManager.cpp",
     "#include <vector>\n#include <glm/vec3.hpp>\n#include \"engine/app/Runtime.h\"\n#include "
     "\"game/piloting/Control.h\"\n"},
    // The game's folders: down the game's map, and the vocabulary from anywhere.
    {"game/vocabulary/SceneNames.h", "#pragma once\n#include \"engine/input/Input.h\"\n"},
    {"game/cargo/Cars.cpp", "#include \"game/levelflow/GameManager.h\"\n#include \"game/vocabulary/SceneNames.h\"\n"},
    {"game/levelflow/statemachine/Menu.cpp", "#include \"game/shop/ShopManager.h\"\n"},
    // A library's names in its own folder, and look-alikes elsewhere: comments, strings, our own
    // members named gl..., declarations of them.
    {"engine/physics/Vehicle.cpp", "#include \"engine/physics/BodyRecord.h\"\nbtRaycastVehicle* vehicle = nullptr;\n"},
    {"engine/render/Device.cpp", "#include <epoxy/gl.h>\nvoid finish() { GLuint id = 0; glFinish(); }\n"},
    {"engine/app/Window.cpp",
     "// glFinish() waits; a btRigidBody is Bullet's\nint glMajor() const;\nconst char* d = \"SDL_AUDIODRIVER "
     "ImGui\";\nint v = window->glMajor() + Window::glMinor();\nvoid f() { SDL_GL_SwapWindow(w); }\n"},
    {"game/shop/Image.cpp", "struct Image { int Imprint = 0; };\n"},
};

// Builds the shell line for runCommand: the script from the source tree, with the scratch folder
// as its one argument. `env -u` drops the variable for that child alone, so the test process keeps
// its own environment.
std::string check(const ScratchDir& dir) {
    // The script runs as make test runs it, without the sanitizer runtime a sanitized build preloads.
    return "env -u LD_PRELOAD " + std::string(SKIPPER_SOURCE_DIR) + "/scripts/check-layers " + dir.path().string();
}

// The baseline for the misfit cases: they lay one file over this same tree and expect a count of
// one, which can only hold while the tree by itself reports nothing.
TEST(CheckLayers, ATreeThatFitsTheMapPasses) {
    ScratchDir dir;
    // ScratchDir::write makes the parent folders as it goes, so entries in kClean may stand in any
    // order.
    for (const File& f : kClean) dir.write(f.path, f.text);
    const auto run = runCommand(check(dir));
    EXPECT_EQ(run.status, 0) << run.output;
    // runCommand merges stderr into the output, so an empty string means the script printed
    // nothing on either stream, not even a warning.
    EXPECT_EQ(run.output, "");
}

// Each case gets a fresh copy of the clean tree with one planted file, then checks three things:
// the exit status, the message, and that nothing else was reported. A new rule in the script needs
// a case here, and perhaps a permitted look-alike in kClean.
TEST(CheckLayers, EachPlantedMisfitFailsNamingTheLine) {
    const struct Case {
        const char* label;
        // The path may be new to the tree or one that kClean already has. With
        // game/cargo/Cars.cpp, for instance, the planted text replaces the clean file and its
        // permitted includes are gone.
        File planted;
        // Searched for as a substring, so a case may leave out the start or the end of the
        // message. Lines count from 1: in the first case the text is a comment followed by the
        // include, so the report reads Log.cpp:2.
        const char* expected;
    } cases[] = {
        {"engine includes game",
         {"engine/core/Log.cpp", "// log\n#include \"game/vocabulary/SceneNames.h\"\n"},
         "engine/core/Log.cpp:2: the engine includes game/vocabulary/SceneNames.h"},
        {"a lower layer includes a higher one",
         {"engine/ui/Script.cpp", "#include \"engine/app/InputScript.h\"\n"},
         "engine/ui/Script.cpp:1: ui includes engine/app/InputScript.h, a higher layer (app)"},
        {"core includes a layer above it",
         {"engine/core/Scene.cpp", "#include \"engine/scenefile/SceneFile.h\"\n"},
         "engine/core/Scene.cpp:1: core includes engine/scenefile/SceneFile.h, a higher layer"},
        {"siblings",
         {"engine/input/Keys.cpp", "#include \"engine/prefs/PreferenceStore.h\"\n"},
         "engine/input/Keys.cpp:1: input includes engine/prefs/PreferenceStore.h, a sibling layer (prefs)"},
        {"render reaches for vehicle",
         {"engine/render/Chase.cpp", "#include \"engine/vehicle/ChaseCamera.h\"\n"},
         "render includes engine/vehicle/ChaseCamera.h, a higher layer"},
        {"reflect reaches into the object model",
         {"engine/reflect/Fields.cpp", "#include \"engine/core/SceneObject.h\"\n"},
         "engine/reflect/Fields.cpp:1: reflect includes engine/core/SceneObject.h"},
        {"a folder off the map",
         {"engine/network/Socket.cpp", "#include \"engine/core/Handle.h\"\n"},
         "engine/network/ is not on the layer map"},
        {"an include of a folder off the map",
         {"engine/app/Net.cpp", "#include \"engine/network/Socket.h\"\n"},
         "engine/app/Net.cpp:1: engine/network/Socket.h is in engine/network/"},
        {"the game meets a library",
         {"game/piloting/Wheel.cpp", "#include <SDL.h>\n"},
         "game/piloting/Wheel.cpp:1: the game includes the library header <SDL.h>"},
        {"the game meets the scene files' library",
         {"game/shop/Shop.cpp", "#include <vector>\n#include <nlohmann/json.hpp>\n"},
         "game/shop/Shop.cpp:2: the game includes the library header <nlohmann/json.hpp>"},
        {"a library header leaves its folder",
         {"engine/vehicle/Car.cpp", "#include \"engine/physics/BodyRecord.h\"\n"},
         "engine/vehicle/Car.cpp:1: engine/physics/BodyRecord.h holds library types"},
        {"a header passing a library on",
         {"game/cargo/Cars.cpp", "#include \"engine/physics/PublicBody.h\"\n"},
         "game/cargo/Cars.cpp:1: engine/physics/PublicBody.h holds library types"},
        // The game's map.
        {"the vocabulary reaches up",
         {"game/vocabulary/SceneNames.h", "#pragma once\n#include \"game/levelflow/GameManager.h\"\n"},
         "game/vocabulary/SceneNames.h:2: vocabulary includes game/levelflow/GameManager.h, a higher folder "
         "(levelflow)"},
        {"the level flow includes the cars that call it",
         {"game/levelflow/statemachine/Menu.cpp", "#include \"game/cargo/Cars.h\"\n"},
         "game/levelflow/statemachine/Menu.cpp:1: levelflow includes game/cargo/Cars.h, a higher folder (cargo)"},
        {"game siblings",
         {"game/shop/Shop.cpp", "#include \"game/presentation/Livery.h\"\n"},
         "game/shop/Shop.cpp:1: shop includes game/presentation/Livery.h, a sibling folder (presentation)"},
        {"a game folder off the map",
         {"game/weather/Rain.cpp", "#include \"game/vocabulary/SceneNames.h\"\n"},
         "game/weather/ is not on the layer map"},
        {"a game file outside every folder",
         {"game/Loose.cpp", "int loose = 0;\n"},
         "game/Loose.cpp: game/ itself is not on the layer map"},
        // A library's own names outside its folder, whatever brought them in.
        {"a Bullet type in the vehicle",
         {"engine/vehicle/Car.cpp", "#include \"engine/physics/RaycastVehicle.h\"\n\nvoid f(btRigidBody* b);\n"},
         "engine/vehicle/Car.cpp:3: Bullet's btRigidBody in engine/vehicle/; Bullet stays in engine/physics/"},
        {"a GL call in the app",
         {"engine/app/Present.cpp", "void present() {\n    if (profiling) glFinish();\n}\n"},
         "engine/app/Present.cpp:2: OpenGL's glFinish in engine/app/; OpenGL stays in engine/render/"},
        {"a GL type in the UI",
         {"engine/ui/Panel.h", "#pragma once\nstruct Panel {\n    GLuint texture;\n};\n"},
         "engine/ui/Panel.h:3: OpenGL's GLuint in engine/ui/"},
        {"SQLite in the game",
         {"game/shop/Save.cpp", "struct Save {\n    sqlite3_stmt* statement;\n};\n"},
         "game/shop/Save.cpp:2: SQLite's sqlite3_stmt in the game; SQLite stays in engine/prefs/"},
        {"ImGui in the UI layer",
         {"engine/ui/Gui.cpp", "void f() { ImGui::Text(\"x\"); }\n"},
         "engine/ui/Gui.cpp:1: Dear ImGui's ImGui in engine/ui/; Dear ImGui stays in engine/render/"},
        {"an SDL name in the autopilot",
         {"autopilot/Hands.cpp", "int key = SDL_SCANCODE_A;\n"},
         "autopilot/Hands.cpp:1: SDL's SDL_SCANCODE_A in autopilot/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Declared inside the loop so that the folder is removed at the end of each pass. With one
        // folder for all cases, earlier misfits would pile up and the count below would be wrong
        // from the second case on.
        ScratchDir dir;
        for (const File& f : kClean) dir.write(f.path, f.text);
        // Permitted where it stands, since it lies in the physics folder, but it reaches Bullet
        // through BodyRecord.h. It is written for every case although only "a header passing a
        // library on" includes it; there the check has to follow two steps, from PublicBody.h to
        // BodyRecord.h to the Bullet header.
        dir.write("engine/physics/PublicBody.h", "#pragma once\n#include \"engine/physics/BodyRecord.h\"\n");
        // Has to come after the clean files. Three planted paths are also in kClean (SceneNames.h,
        // Cars.cpp and statemachine/Menu.cpp), and writing the clean text last would wipe out the
        // misfit.
        dir.write(c.planted.path, c.planted.text);
        const auto run = runCommand(check(dir));
        // Status 1 means misfits were found. A folder that cannot be checked at all gives 2, so a
        // script that stops early does not pass for one that found the planted line.
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        // The summary counts every kind of misfit, not just includes: the glFinish case has no
        // include in its planted file and still expects 1 here. A clean file reported by mistake
        // would raise the number.
        EXPECT_NE(run.output.find("1 include(s) against the layer map"), std::string::npos)
            << "only the planted line is reported: " << run.output;
    }
}

// A mistyped folder must not look like a clean tree, so the script has to refuse it with a status
// of its own, apart from 0 for clean and 1 for misfits.
TEST(CheckLayers, AFolderWithoutAnEngineIsAnError) {
    ScratchDir dir;
    // Writing a game file alone makes the scratch folder exist and hold source, so the absent
    // engine/ is the one thing left to complain about.
    dir.write("game/levelflow/GameManager.cpp", "#include \"engine/core/Log.h\"\n");
    const auto run = runCommand(check(dir));
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("no engine/ folder"), std::string::npos) << run.output;
}

}  // namespace
