/*
 * Places prefabs through scene files written to a scratch folder, then reads the live scene to see
 * what the loader built. A test writes a prefab and a level that places it, loads the level with
 * SceneFile::addFile, and finds the resulting objects by name. The checks cover overrides,
 * references remapped per copy, prefabs inside prefabs, and the messages of placings that must be
 * refused. The last test turns to the project's own scenes folder and compares those files with
 * the text SceneStyle produces.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/scenefile/SceneStyle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/SceneTestTypes.h"
#include "support/World.h"

using namespace skipper;
using scenetest::Probe;
namespace fs = std::filesystem;

namespace {

// Gives back a list because copies of one prefab may share a name. Callers take .at(0), which
// throws on an empty list, so a missing object fails the test instead of being followed.
std::vector<Handle<SceneObject>> named(const std::string& name) {
    std::vector<Handle<SceneObject>> out;
    for (SceneObject* o : Scene::objects())
        if (o->name() == name) out.emplace_back(o);
    return out;
}

struct PrefabTest : ::testing::Test {
    // Must stay above dir: members are initialised in the order they are declared, and dir asks
    // world for its folder.
    test::World world;
    fs::path dir = world.dir();

    void write(const fs::path& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file, so a load on the next line reads the whole text. An existing file is replaced.
        std::ofstream(dir / rel) << text;
    }
    // Turns a refused load into its message. A load that succeeds gives "(loaded)", which holds
    // none of the expected fragments, so the caller's search fails and prints it. Exceptions of
    // another type pass through and fail the test.
    std::string loadError(const std::string& file) {
        try {
            SceneFile::addFile(dir / file);
        } catch (const SceneLoadError& e) {
            return e.what();
        }
        return "(loaded)";
    }
};

// A labelled button whose click is bound to its own probe and whose probe knows its own label.
const char* kButton = R"({"objects": [
  {"id": 1, "name": "Button", "components": [
    {"type": "Test::Probe", "fields": {"label": 2}},
    {"type": "Button", "fields": {"onClick": [{"target": 1, "component": "Test::Probe", "operation": "SetInt", "argument": 7}]}}]},
  {"id": 2, "name": "Label", "parent": 1, "components": [{"type": "Text", "fields": {"text": "OK", "fontSize": 20}}]},
  {"id": 3, "name": "Icon", "parent": 2, "transform": {"position": [1, 0, 0]}, "components": [{"type": "Text", "fields": {"text": "*"}}]}
]})";

// Each copy is a whole subtree of its own, its references remapped to itself, ids local to the prefab.
TEST_F(PrefabTest, EachPlacementIsACopyWithItsOwnReferencesAndOverrides) {
    write("ui/Button.json", kButton);
    // Ids 1 to 3 mean different objects here and in the prefab, so a mix-up of the two id spaces
    // would show. An override key is a path of child names, a colon, then Type.field:
    // "Label/Icon:Text.text" goes down two levels. Without a path, as in "Test::Probe.count", the
    // key means the placed root, although the type name has colons of its own.
    write("level.json", R"({"objects": [
      {"id": 1, "name": "Panel"},
      {"id": 2, "prefab": "ui/Button.json", "parent": 1, "name": "BtnA", "transform": {"position": [5, 6, 0]}},
      {"id": 3, "prefab": "ui/Button.json", "parent": 1, "name": "BtnB", "tag": "Buttons", "active": false,
       "fields": {"Label:Text.text": "Cancel", "Label/Icon:Text.text": "x", "Test::Probe.other": 1, "Test::Probe.count": 3}},
      {"id": 4, "name": "Badge", "parent": "3/Label", "components": [{"type": "Test::Probe", "fields": {"other": "2/Label/Icon"}}]}
    ]})");
    SceneFile::addFile(dir / "level.json");
    auto panel = named("Panel").at(0), a = named("BtnA").at(0), b = named("BtnB").at(0);
    // Both placings give a name, which replaces the prefab root's "Button" and leaves no object
    // called that.
    EXPECT_TRUE(named("Button").empty());
    EXPECT_EQ(a->parent().get(), panel.get());
    EXPECT_EQ(b->parent().get(), panel.get());
    EXPECT_EQ(a->transform().localPosition(), glm::vec3(5, 6, 0));
    EXPECT_EQ(b->tag(), "Buttons");
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(a->activeSelf());

    auto labelA = a->findChild("Label"), labelB = b->findChild("Label");
    ASSERT_TRUE(labelA && labelB);
    EXPECT_EQ(labelA->getComponent<Text>()->text, "OK");
    EXPECT_EQ(labelB->getComponent<Text>()->text, "Cancel");
    EXPECT_EQ(labelA->findChild("Icon")->getComponent<Text>()->text, "*");
    EXPECT_EQ(labelB->findChild("Icon")->getComponent<Text>()->text, "x");
    EXPECT_EQ(labelB->getComponent<Text>()->fontSize, 20);  // what is not overridden stays the prefab's

    auto probeA = a->getComponent<Probe>(), probeB = b->getComponent<Probe>();
    // Both probes were loaded from the same "label": 2, so pointing at two different Text
    // components proves the id was resolved once per copy.
    EXPECT_EQ(probeA->label.get(), labelA->getComponent<Text>().get());
    EXPECT_EQ(probeB->label.get(), labelB->getComponent<Text>().get());
    // Only BtnB overrides this field. A value here would mean that one placing's overrides had
    // leaked into the other copy.
    EXPECT_FALSE(probeA->other);
    EXPECT_EQ(probeB->other.get(), panel.get());  // an override's ids are the placing file's
    EXPECT_EQ(probeB->count, 3);
    // The prefab binds the click to target 1, its own root. Clicking BtnA must therefore put 7 in
    // BtnA's probe and leave BtnB's at 0.
    a->getComponent<Button>()->click();
    EXPECT_EQ(probeA->intValue, 7);
    EXPECT_EQ(probeB->intValue, 0);

    // The placing file reaches into a copy by a path of names below the placed id.
    auto badge = named("Badge").at(0);
    // "3/Label" starts at the object placed as id 3, BtnB, and steps to its child Label.
    // "2/Label/Icon" in the same way ends at the Icon below BtnA.
    EXPECT_EQ(badge->parent().get(), labelB.get());
    EXPECT_EQ(badge->getComponent<Probe>()->other.get(), labelA->findChild("Icon").get());
}

// A prefab may place prefabs (a variant of another); overrides of the outer placing win.
TEST_F(PrefabTest, NestedPrefabsTakeOverridesFromEachLevel) {
    write("ui/Button.json", kButton);
    // Shadow is parented to id 1, which keeps this prefab at a single root as a placing requires.
    // Both entries place the same Button.json, so one file is copied twice within one prefab.
    write("ui/BigButton.json", R"({"objects": [
      {"id": 1, "prefab": "ui/Button.json", "name": "BigButton", "fields": {"Label:Text.fontSize": 40, "Label:Text.text": "Big"}},
      {"id": 2, "prefab": "ui/Button.json", "name": "Shadow", "parent": 1, "fields": {"Test::Probe.other": 1}}
    ]})");
    // The first placing gives no name and keeps "BigButton" from the prefab; the second is
    // renamed, so each can be found by name. The key "Shadow/Label:Text.text" reaches through the
    // inner placing into the Button.json copy below it.
    write("level.json", R"({"objects": [
      {"id": 1, "prefab": "ui/BigButton.json", "fields": {"Label:Text.text": "Go", "Shadow/Label:Text.text": "s"}},
      {"id": 2, "prefab": "ui/BigButton.json", "name": "Second"}
    ]})");
    SceneFile::addFile(dir / "level.json");
    auto big = named("BigButton").at(0), second = named("Second").at(0);
    // The label's text goes from "OK" in Button.json to "Big" in BigButton.json to "Go" here. Its
    // font size goes from 20 to 40 and stays there, since the level does not mention it.
    EXPECT_EQ(big->findChild("Label")->getComponent<Text>()->text, "Go");
    EXPECT_EQ(big->findChild("Label")->getComponent<Text>()->fontSize, 40);
    EXPECT_EQ(second->findChild("Label")->getComponent<Text>()->text, "Big");
    auto shadow = big->findChild("Shadow");
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->findChild("Label")->getComponent<Text>()->text, "s");
    EXPECT_EQ(shadow->getComponent<Probe>()->other.get(), big.get());  // the inner placing's own id 1
    // The same inner id 1 leads to a different root in the second copy, so the reference is
    // resolved anew for each placing of the outer prefab.
    EXPECT_EQ(second->findChild("Shadow")->getComponent<Probe>()->other.get(), second.get());
}

// One row of the table below. The message must contain each of the fragments, in no particular
// order; name only labels the row in the test output.
struct BrokenPrefab {
    const char* name;
    std::string prefab;   // written as props/P.json
    std::string placing;  // written as level.json
    std::vector<const char*> fragments;
};

// A broken prefab or placing fails with the prefab, the placing file and its line, and leaves nothing.
TEST_F(PrefabTest, BrokenPrefabsNameThePrefabAndThePlacing) {
    // A valid prefab for the rows whose fault lies in the placing. Its root P has a Text and its
    // child C has none, which is what lets "C:Text.text" fail for want of a component and not of a
    // child.
    const std::string ok =
        R"({"objects": [{"id": 1, "name": "P", "components": [{"type": "Text"}]}, {"id": 2, "name": "C", "parent": 1}]})";
    const std::vector<BrokenPrefab> cases = {
        {"missing prefab",
         ok,
         "{\"objects\": [\n{\"id\": 1, \"prefab\": \"props/Nope.json\"}]}",
         {"level.json:2:", "no prefab props/Nope.json"}},
        {"climbs out",
         ok,
         "{\"objects\": [\n{\"id\": 1, \"prefab\": \"../outside.json\"}]}",
         {"level.json:2:", "prefab \"../outside.json\" is refused"}},
        {"absolute path",
         ok,
         "{\"objects\": [\n{\"id\": 1, \"prefab\": \"/etc/hostname\"}]}",
         {"level.json:2:", "refused"}},
        {"two roots",
         R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B"}]})",
         "{\"objects\": [\n{\"id\": 1, \"prefab\": \"props/P.json\"}]}",
         {"P.json", "one root", "placed at", "level.json:2"}},
        {"fault inside the prefab",
         "{\"objects\": [\n{\"id\": 1, \"name\": \"P\", \"components\": [{\"type\": \"Nope\"}]}]}",
         "{\"objects\": [\n{\"id\": 9, \"prefab\": \"props/P.json\"}]}",
         {"props/P.json:2:", "unknown component type \"Nope\"", "placed at", "level.json:2"}},
        {"no such child",
         ok,
         "{\"objects\": [{\"id\": 1, \"prefab\": \"props/P.json\", \"fields\": {\n\"D:Text.text\": \"x\"}}]}",
         {"level.json:2:", "(prefab props/P.json)", "no child named \"D\""}},
        {"no such component",
         ok,
         "{\"objects\": [{\"id\": 1, \"prefab\": \"props/P.json\", \"fields\": {\n\"C:Text.text\": \"x\"}}]}",
         {"level.json:2:", "has no Text component"}},
        {"no such field",
         ok,
         "{\"objects\": [{\"id\": 1, \"prefab\": \"props/P.json\", \"fields\": {\n\"Text.txt\": \"x\"}}]}",
         {"level.json:2:", "Text has no field `txt`"}},
        {"wrong kind of override",
         ok,
         "{\"objects\": [{\"id\": 1, \"prefab\": \"props/P.json\", \"fields\": {\n\"Text.fontSize\": \"big\"}}]}",
         {"level.json:2:", "Text.fontSize", "expected a whole number"}},
        {"override without a field",
         ok,
         "{\"objects\": [{\"id\": 1, \"prefab\": \"props/P.json\", \"fields\": {\n\"Text\": 1}}]}",
         {"level.json:2:", "\"Type.field\""}},
        {"components on a placing",
         ok,
         "{\"objects\": [{\"id\": 1, \"prefab\": \"props/P.json\",\n\"components\": []}]}",
         {"level.json:2:", "unknown key `components` in a prefab entry"}},
        {"places itself",
         "{\"objects\": [{\"id\": 1, \"name\": \"P\"},\n{\"id\": 2, \"prefab\": \"props/P.json\", \"parent\": 1}]}",
         "{\"objects\": [{\"id\": 1, \"prefab\": \"props/P.json\"}]}",
         {"P.json:2:", "places itself"}},
        {"duplicate id with a placing",
         ok,
         "{\"objects\": [{\"id\": 1, \"name\": \"A\"},\n{\"id\": 1, \"prefab\": \"props/P.json\"}]}",
         {"level.json:2:", "duplicate id 1"}},
        {"prefab ids are its own",
         ok,
         "{\"objects\": [{\"id\": 1, \"prefab\": \"props/P.json\"},\n{\"id\": 3, \"name\": \"X\", \"parent\": 2}]}",
         {"level.json:2:", "no object with id 2"}},
        {"path below a placing",
         ok,
         "{\"objects\": [{\"id\": 1, \"prefab\": \"props/P.json\"},\n{\"id\": 3, \"name\": \"X\", \"parent\": "
         "\"1/Q\"}]}",
         {"level.json:2:", "object 3 \"X\", parent", "no child named \"Q\""}},
        {"a prefab with includes",
         R"({"include": ["x.json"], "objects": [{"id": 1, "name": "A"}]})",
         "{\"objects\": [\n{\"id\": 1, \"prefab\": \"props/P.json\"}]}",
         {"P.json:1:", "unknown key `include`"}},
    };
    // Stands for a scene already in use. The count of 1 after each row shows that a failed load
    // neither left objects behind nor removed this one.
    SceneObject::create("Keep");
    for (const BrokenPrefab& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row reuses the same two paths, so each load has to see the new text and not what an
        // earlier row had there.
        write("props/P.json", c.prefab);
        write("level.json", c.placing);
        const std::string message = loadError("level.json");
        for (const char* f : c.fragments)
            EXPECT_NE(message.find(f), std::string::npos) << message << "\n  lacks: " << f;
        EXPECT_EQ(Scene::objects().size(), 1u);
    }
}

// A file that cannot be opened comes back as empty text, which the JSON parse in the caller
// rejects with an exception.
std::string textOf(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every shipped scene and prefab is in the one style the writer saves in, and loads.
TEST_F(PrefabTest, ShippedScenesAreInTheWritersStyle) {
    const fs::path scenes = fs::path(SKIPPER_SOURCE_DIR) / "scenes";
    int files = 0;
    for (auto& e : fs::recursive_directory_iterator(scenes)) {
        if (e.path().extension() != ".json") continue;
        SCOPED_TRACE(e.path().string());
        ++files;
        const std::string text = textOf(e.path());
        // The ordered JSON type keeps keys in the order of the file. The plain one would sort
        // them, and files would differ from their own text for that reason alone.
        EXPECT_EQ(SceneStyle::text(nlohmann::ordered_json::parse(text)), text);
    }
    // Guards against a wrong or empty folder, where the loop would compare nothing and still pass.
    EXPECT_GT(files, 10);
    auto roots = SceneFile::addFile(scenes / "Game.json");
    const std::string saved = SceneFile::saveText(roots);
    EXPECT_EQ(SceneStyle::text(nlohmann::ordered_json::parse(saved)), saved);
    // Pins the written form of a vector: on one line, whole numbers without a decimal point. The
    // numbers come from loading Game.json, so moving that object in the scene means changing them
    // here too.
    EXPECT_NE(saved.find("\"position\": [0, 18, -45]"), std::string::npos);
}

}  // namespace
