/*
 * Runs short input scripts against a small scene and checks both their effects and the messages of
 * those that fail. The fixture's run() reads the whole text first and then alternates one advance
 * of the script with one world frame, so a mistake in the text shows before any frame passes. A
 * probe on the button's object records what clicks, calls and drags did to it. The last test
 * writes scene and script files and starts the real program on them, judging it by exit status and
 * output.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "support/RunSkipper.h"
#include "support/SceneTestTypes.h"
#include "support/World.h"

using namespace skipper;
using scenetest::Probe;

namespace {

// Builds a canvas with one button and an inactive object. The canvas itself has neither a Button
// nor a Probe, which the failing cases rely on.
struct ScriptCommandTest : ::testing::Test {
    test::World world;
    Handle<Probe> probe;

    void SetUp() override {
        auto canvas = SceneObject::create("Canvas");
        canvas->addComponent<Canvas>();
        auto btn = SceneObject::create("Start Button", canvas);
        auto rt = btn->addComponent<RectTransform>();
        // The drag in the first test starts at 840 460, which is this offset added to 640 360, so
        // it begins on the button.
        rt->anchoredPosition = {200, 100};
        btn->addComponent<UiImage>();
        probe = btn->addComponent<Probe>();
        // The click is bound to SetInt with 3, so a probe value of 3 proves that the press went
        // through the button to the bound call.
        btn->addComponent<Button>()->onClick.addCall(btn, "Test::Probe", "SetInt", 3);
        SceneObject::create("Hidden")->setActive(false);
    }

    // Runs a script to its end, one frame per wait; returns the frames it took.
    int run(const std::string& text) {
        // Reading is separate from running: a line that cannot be understood throws here, before
        // the loop steps the world.
        InputScript script = InputScript::fromText(text, "t.script");
        InputScript::Context ctx{world.input(), 1.0f / 60};
        int frames = 0;
        // A true result means the script needs another frame, so the world steps once before it is
        // asked again; a script that is finished adds no frame.
        while (script.advance(ctx)) {
            world.step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(ScriptCommandTest, ClickCallAndDragActAsAPlayerWould) {
    // The faulting Boom stands before Count and the drag, so their effects show that a fault
    // inside a called operation does not end the script.
    run("click \"Start Button\"\n"
        "expect active \"Start Button\" true\n"
        "expect active Hidden false\n"
        "call \"Start Button\" Test::Probe SetString hello\n"
        "call \"Start Button\" Test::Probe SetObject Canvas\n"
        "call \"Start Button\" Test::Probe Boom\n"
        "call \"Start Button\" Test::Probe Count\n"
        "drag 840 460 -40 0\n");
    EXPECT_EQ(probe->intValue, 3);
    EXPECT_EQ(probe->stringValue, "hello");
    EXPECT_EQ(probe->objectValue->name(), "Canvas");
    EXPECT_EQ(probe->count, 1);  // the faulting call was logged and the script went on
    EXPECT_TRUE(world.logged("boom from a bound call"));
    // The movement is summed because a drag may reach the probe in several parts; together they
    // must make exactly -40 across and 0 up.
    glm::vec2 sum{0};
    for (auto d : probe->dragDeltas) sum += d;
    EXPECT_EQ(sum, glm::vec2(-40, 0));
    EXPECT_EQ(probe->events.front(), "down");
}

TEST_F(ScriptCommandTest, BadLinesFailWhenReadAndUnmetOnesWhenRun) {
    struct Case {
        const char* text;
        // True where the text must be refused as a ScriptError, false where it reads well but the
        // scene does not meet it, a ScriptFailure.
        bool whenRead;
        const char* fragment;
    };
    // Lines count from 1 and blank ones count too: the text that opens with a line break reports
    // its expectation at t.script:2. Ghost fails even though false is expected, because an absent
    // object is not taken for an inactive one.
    const Case cases[] = {
        {"frames 1\ncall Canvas Test::Probe Win", true, "t.script:2: Test::Probe has no operation Win"},
        {"call Canvas Nope::Type Count", true, "unknown component type \"Nope::Type\""},
        {"call Canvas Test::Probe SetInt five", true, "t.script:1: operation SetInt takes a whole number"},
        {"call Canvas Test::Probe Count 1", true, "takes no argument"},
        {"expect active Hidden maybe", true, "expected true or false"},
        {"drag 1 2 3", true, "t.script:1:"},
        {"click \"Start Button", true, "not closed"},
        {"frames 2\nclick Nowhere", false, "t.script:2: no active object named \"Nowhere\""},
        {"click Canvas", false, "\"Canvas\" has no Button"},
        {"call Canvas Test::Probe Count", false, "\"Canvas\" has no Test::Probe"},
        {"\nexpect active Hidden true", false, "t.script:2: expected \"Hidden\" to be active, found it inactive"},
        {"expect active Ghost false", false, "no object of that name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string message;
        bool atRead = false;
        try {
            run(c.text);
            // Reached when no exception came; the message then stays empty, so the fragment check
            // below fails as well.
            ADD_FAILURE() << "ran";
        } catch (const ScriptError& e) {
            atRead = true;
            message = e.what();
        } catch (const ScriptFailure& e) {
            message = e.what();
        }
        EXPECT_EQ(atRead, c.whenRead) << message;
        EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    }
}

// The real binary: a script that passes, one whose expectation fails, and a broken scene file.
test::SkipperRun runBinary(const std::string& args) { return test::runSkipper("--headless " + args); }

TEST(ScriptCommandBinary, AFailedExpectationEndsTheRunWithItsLine) {
    test::World world;
    auto dir = world.dir();
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the program opens it.
    std::ofstream(dir / "ui.json") << R"({"objects": [
        {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
        {"id": 2, "name": "Play", "parent": 1, "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}},
            {"type": "Image", "fields": {"picture": "button"}},
            {"type": "Button"}]},
        {"id": 3, "name": "Panel", "active": false}]})";
    std::ofstream(dir / "pass.script")
        << "click Play\ndrag 640 360 30 0\nexpect active Play true\nexpect active Panel false\n";
    std::ofstream(dir / "fail.script") << "frames 2\n# the panel never opens\nexpect active Panel true\n";
    std::ofstream(dir / "bad.json")
        << "{\"objects\": [\n{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Imag\"}]}]}";
    // All three runs keep their preferences in the test's own directory.
    std::string prefs = " --prefs " + (dir / "run-prefs.sqlite3").string();

    test::SkipperRun pass =
        runBinary("--scene-file " + (dir / "ui.json").string() + " --script " + (dir / "pass.script").string() + prefs);
    EXPECT_EQ(pass.status, 0) << pass.output;

    test::SkipperRun fail =
        runBinary("--scene-file " + (dir / "ui.json").string() + " --script " + (dir / "fail.script").string() + prefs);
    EXPECT_EQ(fail.status, 1) << fail.output;
    EXPECT_NE(fail.output.find("fail.script:3: expected \"Panel\" to be active"), std::string::npos) << fail.output;

    // No script is given: the unknown component type must end the run while the scene is read,
    // with status 2 rather than the 1 of a failed expectation.
    test::SkipperRun bad = runBinary("--scene-file " + (dir / "bad.json").string() + prefs);
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("bad.json:2: object 1 \"A\": unknown component type \"Imag\""), std::string::npos)
        << bad.output;
}

}  // namespace
