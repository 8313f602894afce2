/*
 * Tests the scene file format from both sides: what is saved must load back the same, and what is
 * malformed must be refused with a message that points at the fault. Scenes are built in code or
 * given as JSON text, passed through SceneFile or SceneManager, and then examined as live objects
 * or as saved documents. Copying a subtree with SceneFile::instantiate is tested too, chiefly for
 * where its references end up. Tests that load scenes by name point SKIPPER_SCENES_DIR at the
 * test's own folder for the duration of the load.
 */
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/ReferenceFault.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "support/SceneTestTypes.h"
#include "support/World.h"

using namespace skipper;
using nlohmann::json;
using scenetest::AllKinds;
using scenetest::Mode;
using scenetest::Probe;

namespace {

// Returns the first match in scene order, or an empty handle when there is none. The broken-load
// test relies on the empty handle to show that an object is absent.
Handle<SceneObject> named(const std::string& name) {
    for (SceneObject* o : Scene::objects())
        if (o->name() == name) return Handle<SceneObject>(o);
    return {};
}

// Equal documents, numbers within rounding (Euler angles pass through quaternions).
::testing::AssertionResult sameDocument(const json& a, const json& b, const std::string& at = "") {
    // Numbers are compared before types, because JSON holds 20 and 20.0 as different types
    // although they mean the same here. The argument at grows into a path such as /objects/0/name,
    // so a failure tells where the documents part.
    if (a.is_number() && b.is_number()) {
        // The tolerance is absolute: 20 and 19.99995 match, 20 and 20.001 do not.
        if (std::abs(a.get<double>() - b.get<double>()) <= 1e-4) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << at << ": " << a << " != " << b;
    }
    // With equal sizes established here, the array loop cannot index past the end of b, and the
    // object loop need only look for a's keys in b to prove both have the same ones.
    if (a.type() != b.type() || a.size() != b.size())
        return ::testing::AssertionFailure() << at << ": " << a << " != " << b;
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = sameDocument(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
    } else if (a.is_object()) {
        for (auto& [k, v] : a.items()) {
            // Has to come before b[k]: b is const, and looking up a missing key on a const JSON
            // object is undefined.
            if (!b.contains(k)) return ::testing::AssertionFailure() << at << ": no " << k;
            if (auto r = sameDocument(v, b[k], at + "/" + k); !r) return r;
        }
    } else if (a != b) {
        return ::testing::AssertionFailure() << at << ": " << a << " != " << b;
    }
    return ::testing::AssertionSuccess();
}

// A scene with a value in every field kind, none of them the default.
void buildEveryKind() {
    // The order of creation matters: the checks on the saved document expect A, B and C to have
    // the ids 1, 2 and 3, and A to be the first object.
    auto a = SceneObject::create("A");
    a->setTag("Cars");
    a->transform().setLocalPosition({1, 2, 3});
    a->transform().setLocalEulerAngles({10, 20, 30});
    a->transform().setLocalScale({2, 2, 2});
    auto b = SceneObject::create("B", a);
    auto probe = b->addComponent<Probe>();
    auto c = SceneObject::create("C");
    // C is inactive and its Text is disabled, yet both are targets of references below, so these
    // must be saved and found again regardless of state.
    c->setActive(false);
    auto img = c->addComponent<UiImage>();
    img->picture = {"star"};
    img->fillDirection = FillDirection::TopToBottom;
    img->fillAmount = 0.25f;
    img->raycastTarget = false;
    img->color = {0.1f, 0.2f, 0.3f, 0.4f};
    auto text = c->addComponent<Text>();
    text->text = "LOADING...";
    text->alignment = TextAlignment::MiddleCenter;
    text->setEnabled(false);
    auto rt = c->addComponent<RectTransform>();
    rt->anchorMin = {0, 0.25f};
    rt->sizeDelta = {-20, 40};
    rt->rotation = 15;

    auto k = a->addComponent<AllKinds>();
    k->b = true;
    k->i = -42;
    // A float cannot hold 0.1 exactly, which makes this a test of how the number is written as
    // well as of its value.
    k->f = 0.1f;
    // Mixes Cyrillic letters with quotation marks, so both non-ASCII text and escaping have to
    // survive.
    k->s = "Уровень \"1\"";
    k->v2 = {1.5f, -2};
    k->v3 = {0.3f, 4, 5};
    k->q = Transform::quatFromEuler({0, 90, 0});
    k->c = {1, 0.5f, 0.25f, 0.75f};
    k->r = {10, 20, 145, 20};
    k->mode = Mode::Full;
    k->obj = c;
    k->probe = probe;
    k->tr = Handle<Transform>(&c->transform());
    // The two graphic fields point at different components of the same object C, the image and the
    // text, so an object id alone cannot tell them apart.
    k->graphic = img;
    k->graphic2 = text;
    k->picture = {"wheel"};
    k->texture = {"sky", 0};
    // The four calls cover a whole number, no argument, an object reference and a string, each of
    // which is stored differently in the file.
    k->event.addCall(b, "Test::Probe", "SetInt", 7);
    k->event.addCall(b, "Test::Probe", "Count");
    k->event.addCall(b, "Test::Probe", "SetObject", c);
    k->event.addCall(b, "Test::Probe", "SetString", std::string("hi"));
    k->ints = {3, 1, 2};
    k->modes = {Mode::Half, Mode::Slow};
    // The empty handle sits in the middle on purpose. If it were dropped on saving, A would move
    // from index 2 to index 1.
    k->objs = {c, {}, a};
    k->probes = {probe};
    k->pictures = {{"a"}, {}};
}

struct SceneFileTest : ::testing::Test {
    test::World world;
};

TEST_F(SceneFileTest, EveryFieldKindSurvivesSaveAndLoad) {
    buildEveryKind();
    json first = SceneFile::save();
    // The built scene has to go before loading, or the lookups by name below could find the old
    // objects and prove nothing about the file.
    Engine::reset();
    auto roots = SceneFile::addText(first.dump(), "every-kind");
    // The roots are A and C. B is a child of A and is not returned on its own.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_TRUE(sameDocument(SceneFile::save(), first));

    // The values themselves, and the references to the right objects.
    auto a = named("A"), b = named("B"), c = named("C");
    auto k = a->getComponent<AllKinds>();
    EXPECT_TRUE(k->b);
    EXPECT_EQ(k->i, -42);
    EXPECT_FLOAT_EQ(k->f, 0.1f);
    EXPECT_EQ(k->s, "Уровень \"1\"");
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 instead of comparing the four components.
    EXPECT_NEAR(std::abs(glm::dot(k->q, Transform::quatFromEuler({0, 90, 0}))), 1.0f, 1e-5f);
    EXPECT_EQ(k->r, (Rect{10, 20, 145, 20}));
    EXPECT_EQ(k->mode, Mode::Full);
    EXPECT_EQ(k->obj.get(), c.get());
    EXPECT_EQ(k->probe.get(), b->getComponent<Probe>().get());
    EXPECT_EQ(k->tr.get(), &c->transform());
    EXPECT_EQ(k->graphic.get(), c->getComponent<UiImage>().get());
    EXPECT_EQ(k->graphic2.get(), c->getComponent<Text>().get());
    // Stops the test here if calls were lost, since the lines below index into the list.
    ASSERT_EQ(k->event.calls.size(), 4u);
    EXPECT_EQ(k->event.calls[0].target.get(), b.get());
    // std::get throws if the variant holds another type, so this checks that the argument came
    // back as an int as well as its value.
    EXPECT_EQ(std::get<int>(k->event.calls[0].argument), 7);
    EXPECT_EQ(std::get<Handle<SceneObject>>(k->event.calls[2].argument).get(), c.get());
    EXPECT_EQ(k->objs[0].get(), c.get());
    EXPECT_FALSE(k->objs[1]);
    EXPECT_EQ(k->modes, (std::vector<Mode>{Mode::Half, Mode::Slow}));
    EXPECT_EQ(b->parent().get(), a.get());
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(a->tag(), "Cars");
    EXPECT_FALSE(c->getComponent<Text>()->enabled());
    EXPECT_NEAR(a->transform().localEulerAngles().y, 20, 1e-3);

    // The written forms a scene author types.
    const json& fields = first["objects"][0]["components"][0]["fields"];
    EXPECT_EQ(fields["mode"], "Full");
    // Compared with the double 0.1. The float 0.1f merely widened would be 0.10000000149 and fail,
    // so the writer has to give the short decimal.
    EXPECT_EQ(fields["f"], 0.1);
    // The image is written as a bare object id, whereas the text on the same object needs the
    // longer form that names its component.
    EXPECT_EQ(fields["graphic"], 3);
    EXPECT_EQ(fields["graphic2"], (json{{"object", 3}, {"component", "Text"}}));
    // A call without an argument has no "argument" key at all, not a null one; the comparison of
    // whole objects would fail on an extra key.
    EXPECT_EQ(fields["event"][1], (json{{"target", 2}, {"component", "Test::Probe"}, {"operation", "Count"}}));
}

TEST_F(SceneFileTest, LoadsByNameThroughTheSceneManager) {
    // The last argument, 1, replaces a value already in the environment, so the lookup by name
    // goes to this test's folder and not to real scenes.
    setenv("SKIPPER_SCENES_DIR", world.dir().c_str(), 1);
    std::ofstream(world.dir() / "Tiny.json") << R"({"objects": [{"id": 5, "name": "Only"}]})";
    world.load("Tiny");
    unsetenv("SKIPPER_SCENES_DIR");
    EXPECT_TRUE(Scene::find("Only"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Tiny");
}

// An unset element of a list of references says which element of which field on which object it is.
TEST_F(SceneFileTest, AnUnsetElementOfAListOfReferencesNamesItsFieldAndObject) {
    // In the list [1, null] the first element is the holder itself and the second is left unset.
    // The null must keep its place, giving two elements and not one.
    SceneFile::addText(R"({"objects": [{"id": 1, "name": "Holder", "components": [
        {"type": "Test::AllKinds", "fields": {"objs": [1, null]}}]}]})");
    auto& objs = named("Holder")->getComponent<AllKinds>()->objs;
    ASSERT_EQ(objs.size(), 2u);
    EXPECT_EQ(objs[0].get(), named("Holder").get());
    try {
        (void)objs[1]->name();
        // Reached only if following the unset handle did not throw. FAIL leaves the test at once.
        FAIL() << "an unset element was followed";
    } catch (const ReferenceFault& e) {
        // Compares the whole message, so its wording is part of the contract. Elements are counted
        // from 0, which makes the null second element number 1.
        EXPECT_STREQ(e.what(), "element 1 of field `objs` of Test::AllKinds on 'Holder' is not set");
    }
}

TEST_F(SceneFileTest, IncludedFilesShareTheIds) {
    std::ofstream(world.dir() / "part.json")
        << R"({"objects": [{"id": 1, "name": "Shared", "components": [{"type": "Test::Probe"}]}]})";
    // Uses id 1 twice, as parent and as a field value, without defining it: the object comes from
    // part.json. This differs from a prefab, whose ids cannot be seen from the file that places
    // it.
    std::ofstream(world.dir() / "whole.json") << R"({"include": ["part.json"], "objects": [
        {"id": 2, "name": "User", "parent": 1, "components": [{"type": "Test::Probe", "fields": {"other": 1}}]}]})";
    SceneFile::addFile(world.dir() / "whole.json");
    auto user = named("User");
    EXPECT_EQ(user->parent().get(), named("Shared").get());
    EXPECT_EQ(user->getComponent<Probe>()->other.get(), named("Shared").get());
}

// A template with a click bound to its own behaviour, a reference into its subtree and one out of it.
TEST_F(SceneFileTest, CopiesRemapReferencesInsideTheSubtree) {
    auto outside = SceneObject::create("Outside");
    auto panel = SceneObject::create("Panel");
    SceneObject::create("First", panel);
    auto holder = SceneObject::create("Holder");
    // The offset of 100 tells local from world position: the copy under Panel must stand at (3, 4,
    // 0), while keeping the world position would give (103, 4, 0).
    holder->transform().setLocalPosition({100, 0, 0});
    auto tmpl = SceneObject::create("Tmpl", holder);
    tmpl->transform().setLocalPosition({3, 4, 0});
    auto probe = tmpl->addComponent<Probe>();
    auto label = SceneObject::create("Label", tmpl)->addComponent<Text>();
    probe->label = label;
    probe->other = outside;
    auto button = tmpl->addComponent<Button>();
    button->onClick.addCall(tmpl, "Test::Probe", "SetInt", 5);
    // Outside gets its Probe only two lines further down. The call names the component by type,
    // and the click later in the test still reaches it.
    button->onClick.addCall(outside, "Test::Probe", "Count");
    outside->addComponent<Probe>();

    auto copy = SceneFile::instantiate(tmpl, panel);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), tmpl.get());
    EXPECT_EQ(copy->name(), "Tmpl");
    EXPECT_EQ(copy->parent().get(), panel.get());
    // Panel already has the child First, so being last shows that the copy is appended and not put
    // in front.
    EXPECT_EQ(panel->children().back(), copy.get());
    EXPECT_EQ(copy->transform().localPosition(), glm::vec3(3, 4, 0));

    auto copyProbe = copy->getComponent<Probe>();
    auto copyLabel = copy->findChild("Label");
    ASSERT_TRUE(copyLabel);
    EXPECT_EQ(copyProbe->label.get(), copyLabel->getComponent<Text>().get());
    // Outside does not belong to the copied subtree, so the reference keeps pointing at the
    // original object; no second Outside is made for the copy.
    EXPECT_EQ(copyProbe->other.get(), outside.get());
    auto copyButton = copy->getComponent<Button>();
    EXPECT_EQ(copyButton->onClick.calls[0].target.get(), copy.get());
    EXPECT_EQ(copyButton->onClick.calls[1].target.get(), outside.get());

    // One click runs both bound calls. The 5 must land in the copy's probe and not in the
    // template's, while Count goes to the shared outside object and raises it to 1.
    copyButton->click();
    EXPECT_EQ(copyProbe->intValue, 5);
    EXPECT_EQ(probe->intValue, 0);
    EXPECT_EQ(outside->getComponent<Probe>()->count, 1);
    // Several at once: each a copy of its own, in order after the first.
    auto more = SceneFile::instantiate(tmpl, panel, 2);
    ASSERT_EQ(more.size(), 2u);
    // First, the single copy and the two new ones make four children. The new copies therefore
    // start at index 2, which is the offset used in the loop.
    ASSERT_EQ(panel->children().size(), 4u);
    for (size_t i = 0; i < more.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(panel->children()[2 + i], more[i].get());
        auto p = more[i]->getComponent<Probe>();
        EXPECT_EQ(p->label.get(), more[i]->findChild("Label")->getComponent<Text>().get());
        EXPECT_EQ(p->other.get(), outside.get());
        EXPECT_EQ(more[i]->getComponent<Button>()->onClick.calls[0].target.get(), more[i].get());
    }
    EXPECT_NE(more[0].get(), more[1].get());
}

// One row of the table below: a label for the test output, the text written as bad.json, and the
// pieces its error message must contain.
struct BrokenCase {
    const char* name;
    std::string text;
    std::vector<const char*> fragments;
};

// Each broken file fails with one message naming the file, the line, the object and the field.
TEST_F(SceneFileTest, BrokenFilesFailWithOneClearMessageAndLeaveNothing) {
    const std::vector<BrokenCase> cases = {
        {"invalid JSON",
         "{\"objects\": [\n  {\"id\": 1,\n   \"name\": \"A\" \"tag\": \"x\"}\n]}",
         {"bad.json:3:", "invalid JSON"}},
        {"not a scene", "[1, 2]", {"bad.json:1:", "\"objects\""}},
        {"unknown top key", "{\"objects\": [],\n \"objcts\": []}", {"bad.json:2:", "unknown key `objcts`"}},
        {"no id", "{\"objects\": [\n {\"name\": \"A\"}]}", {"bad.json:2:", "object at index 0", "no \"id\""}},
        {"duplicate id",
         "{\"objects\": [\n {\"id\": 1, \"name\": \"A\"},\n {\"id\": 1, \"name\": \"B\"}]}",
         {"bad.json:3:", "object 1 \"B\"", "duplicate id 1", "\"A\""}},
        {"unknown type",
         "{\"objects\": [{\"id\": 1, \"name\": \"A\",\n \"components\": [{\"type\": \"Brev::Nope\"}]}]}",
         {"bad.json:2:", "object 1 \"A\"", "unknown component type \"Brev::Nope\""}},
        {"unknown field",
         "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Image\", \"fields\": {\n "
         "\"fillAmmount\": 1}}]}]}",
         {"bad.json:2:", "Image.fillAmmount", "has no field `fillAmmount`"}},
        {"wrong kind",
         "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Text\", \"fields\": {\n "
         "\"fontSize\": \"big\"}}]}]}",
         {"bad.json:2:", "object 1 \"A\", Text.fontSize", "expected a whole number, found \"big\""}},
        {"unknown enum name",
         "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Image\", \"fields\": {\n "
         "\"fillDirection\": \"Up\"}}]}]}",
         {"bad.json:2:", "Image.fillDirection", "expected one of None, LeftToRight"}},
        {"dangling reference",
         "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Test::Probe\", \"fields\": {\n "
         "\"other\": 9}}]}]}",
         {"bad.json:2:", "Test::Probe.other", "no object with id 9"}},
        {"component missing on target",
         "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Test::Probe\", \"fields\": {\n "
         "\"label\": 1}}]}]}",
         {"bad.json:2:", "Test::Probe.label", "object 1 has no Text"}},
        {"bad array element",
         "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Test::AllKinds\", \"fields\": "
         "{\"objs\": [1,\n 7]}}]}]}",
         {"bad.json:2:", "Test::AllKinds.objs", "element 1: no object with id 7"}},
        {"dangling parent",
         "{\"objects\": [\n {\"id\": 1, \"name\": \"A\",\n  \"parent\": 4}]}",
         {"bad.json:3:", "object 1 \"A\", parent", "no object with id 4"}},
        {"parent cycle",
         "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"parent\": 2},\n {\"id\": 2, \"name\": \"B\", \"parent\": 1}]}",
         {"cycle"}},
        {"unknown operation",
         "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Test::Probe\"}, {\"type\": "
         "\"Button\", \"fields\": {\n"
         "\"onClick\": [{\"target\": 1, \"component\": \"Test::Probe\", \"operation\": \"Win\"}]}}]}]}",
         {"bad.json:2:", "Button.onClick", "call 0: Test::Probe has no operation Win"}},
        {"argument of the wrong kind",
         "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Test::Probe\"}, {\"type\": "
         "\"Button\", \"fields\": {\n"
         "\"onClick\": [{\"target\": 1, \"component\": \"Test::Probe\", \"operation\": \"SetInt\", \"argument\": "
         "\"five\"}]}}]}]}",
         {"bad.json:2:", "Button.onClick", "operation SetInt takes a whole number, found \"five\""}},
        {"argument where none is taken",
         "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Test::Probe\"}, {\"type\": "
         "\"Button\", \"fields\": {\n"
         "\"onClick\": [{\"target\": 1, \"component\": \"Test::Probe\", \"operation\": \"Count\", \"argument\": "
         "1}]}}]}]}",
         {"operation Count takes no argument"}},
        {"transform given as a component",
         "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Transform\"}]}]}",
         {"\"transform\""}},
        {"missing include",
         "{\"include\": [\n \"nowhere.json\"], \"objects\": []}",
         {"bad.json:2:", "cannot read included file"}},
        {"nested too deep to place",
         "{\"objects\": [],\n \"deep\": " + std::string(600, '[') + std::string(600, ']') + "}",
         {"bad.json:2:", "unknown key `deep`"}},
        {"id beyond any whole number",
         "{\"objects\": [{\"id\": 18446744073709551615, \"name\": \"A\"}]}",
         {"out of range"}},
        {"int field too large",
         "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Text\", \"fields\": {\n "
         "\"fontSize\": 99999999999}}]}]}",
         {"bad.json:2:", "Text.fontSize", "out of range"}},
        {"float field too large",
         "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Image\", \"fields\": {\n "
         "\"fillAmount\": 1e300}}]}]}",
         {"bad.json:2:", "Image.fillAmount", "out of range for a float"}},
    };
    // An object from before the loads. Finding exactly one object after each row means the failed
    // file added nothing and this one was kept.
    SceneObject::create("Keep");
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(world.dir() / "bad.json") << c.text;
        std::string message;
        try {
            SceneFile::addFile(world.dir() / "bad.json");
            // Unlike FAIL, this records the failure and goes on, so the remaining rows still run.
            // The message stays empty, and the fragment checks then fail as well.
            ADD_FAILURE() << "loaded";
        } catch (const SceneLoadError& e) {
            message = e.what();
        }
        // Each fragment is checked on its own and without stopping, so one run lists all that a
        // message lacks, together with the message itself.
        for (const char* f : c.fragments)
            EXPECT_NE(message.find(f), std::string::npos) << message << "\n  lacks: " << f;
        EXPECT_EQ(Scene::objects().size(), 1u);
    }
}

TEST_F(SceneFileTest, AnErrorInAnIncludedFileNamesThatFile) {
    std::ofstream(world.dir() / "part.json")
        << "{\"objects\": [\n{\"id\": 1, \"name\": \"P\", \"components\": [{\"type\": \"Nope\"}]}]}";
    std::ofstream(world.dir() / "whole.json") << R"({"include": ["part.json"], "objects": []})";
    try {
        SceneFile::addFile(world.dir() / "whole.json");
        FAIL() << "loaded";
    } catch (const SceneLoadError& e) {
        // The 2 is the line within part.json, where the component stands. The including file has a
        // single line, so a position taken from it could not match.
        EXPECT_NE(std::string(e.what()).find("part.json:2: object 1 \"P\""), std::string::npos) << e.what();
    }
}

// A broken scene asked for by name leaves the current scene as it was.
TEST_F(SceneFileTest, ABrokenSceneLoadKeepsTheCurrentScene) {
    // Gives the manager a current scene built in code, with a name and an object that can both be
    // looked for after the failed load.
    SceneManager::loadNow("Current", [] { SceneObject::create("Keep"); });
    // Object A is valid by itself and only B's parent is missing. A must still not appear, so the
    // file has to be accepted or refused as a whole.
    std::ofstream(world.dir() / "Broken.json")
        << R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B", "parent": 3}]})";
    setenv("SKIPPER_SCENES_DIR", world.dir().c_str(), 1);
    SceneManager::load("Broken");
    // The step lets the requested load take its course before anything is checked. The variable
    // stays set across both calls, so the folder can be found whichever of them reads the file.
    world.step();
    unsetenv("SKIPPER_SCENES_DIR");
    EXPECT_TRUE(Scene::find("Keep"));
    EXPECT_FALSE(named("A"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Current");
    // Nothing is caught in this test, so a load by name must report its fault in the log and not
    // by an exception that reaches the caller.
    EXPECT_TRUE(world.logged("Broken.json"));
}

}  // namespace
