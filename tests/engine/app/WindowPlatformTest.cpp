// The game in a real window: GL ES 3 through SDL, pictures read back from the screen, SDL events
// (made up with SdlEventInjector) reaching Input and the UI, and sound on SDL's dummy driver.
// Needs a display (Xvfb in CI); without one every test here is skipped, saying why.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/app/RuntimeOptions.h"
#include "engine/app/SdlEventInjector.h"
#include "engine/app/SdlGlWindow.h"
#include "engine/app/WindowPlatform.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/SeaSurface.h"
#include "engine/render/Sky.h"
#include "engine/render/UiFontAtlas.h"
#include "engine/render/UiPainter.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RawImage.h"
#include "support/Pixels.h"

namespace skipper::render_test {

// What a bound UI operation reaches.
class ClickCounter : public Behaviour {
public:
    int clicks = 0;
    // Reached by name through the registration below, as the onClick entry in the button test
    // does, so `clicks` counts what came through the UI binding.
    void Hit() { ++clicks; }
};

// Draws a white bar from the middle of the screen to the right, turned about the middle.
class TurnedBar : public Behaviour {
public:
    float degrees = 0;
    void onGui() override {
        // The matrix is put back after the draw, so the turn applies to this bar alone and not to
        // what the GUI draws next.
        const glm::mat3 saved = Gui::matrix();
        Gui::rotateAroundPivot(degrees, {160, 120});
        // The rectangle spans x 160..260 and y 110..130. The pivot (160, 120) is therefore the
        // middle of its left edge, and the bar swings about that end like a clock hand.
        Gui::drawTexture({160, 110, 100, 20}, Picture{"panel"});
        Gui::setMatrix(saved);
    }
};

}  // namespace skipper::render_test

// The strings are what scene text uses: the button test names this type and its operation "Hit" in
// JSON, so a change here must be made there too.
SKIPPER_TYPE(skipper::render_test::ClickCounter, "RenderTest::ClickCounter") {
    type.base<skipper::Behaviour>();
    type.op("Hit", &skipper::render_test::ClickCounter::Hit);
}

namespace skipper::render_test {
namespace {

// The canvases in these tests use the same 320 x 240 as their reference resolution, so one canvas
// unit is one pixel when the drawable has this size. Several checks use fixed pixel positions
// worked out from it.
constexpr int kW = 320, kH = 240;

using test::show;
// Pixels of the window are read with 14 of slack unless a check gives its own.
bool near(glm::u8vec4 p, glm::vec3 c, int tolerance = 14) { return test::near(p, c, tolerance); }

// Gives each test a window, an empty in-memory store and a record of the log. A test builds a
// scene, queues events through inject_, and calls frames() to make them take effect. Only then
// does it look at Input, the scene or a captured picture.
class Window : public ::testing::Test {
protected:
    // State shared by the whole process (engine, input, quit flag, store) is reset first, so
    // nothing from an earlier test reaches this one. The log sink goes in before the window is
    // made, so lines written while it opens are kept as well.
    void SetUp() override {
        TypeRegistry::add<ClickCounter>();
        // Set before the window platform exists, because SDL reads the variable when it starts its
        // audio. The 1 replaces a value that is already there.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Engine::reset();
        Input::reset();
        Application::resetQuit();
        PreferenceStore::openInMemory();
        // The sink holds `this`, so TearDown has to remove it before the fixture is gone.
        sink_ = Log::addSink([this](LogLevel, std::string_view line) { log_.emplace_back(line); });
        RuntimeOptions o;
        o.windowWidth = kW;
        o.windowHeight = kH;
        o.vsync = false;
        // A machine without a display makes the constructor throw. The skip keeps the test body
        // from running, but TearDown still runs, then with platform_ and inject_ both null, which
        // reset() accepts.
        try {
            platform_ = std::make_unique<WindowPlatform>(o, true);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no window here: " << e.what();
        }
        // Made from the platform's window, so it comes after the platform here and goes before it
        // in TearDown.
        inject_ = std::make_unique<SdlEventInjector>(platform_->window());
    }
    // The order matters: scene objects go while the window and its device still exist, then the
    // injector that was made from the window, then the window itself. The sink is removed last, so
    // lines logged during the shutdown still have a live log_ to go to.
    void TearDown() override {
        Engine::reset();
        inject_.reset();
        platform_.reset();
        PreferenceStore::close();
        Log::removeSink(sink_);
    }

    // Frames as the runtime runs them: window events, then the frame.
    bool frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // A close request ends the loop before its frame is run. Tests assert on the result,
            // so a window that closes unexpectedly stops the test instead of leaving it to check
            // an old picture.
            if (!platform_->pumpEvents()) return false;
            // A fixed step keeps game time the same on fast and slow machines: 60 calls make one
            // second, however long they take.
            Engine::frame(1.0f / 60.0f);
        }
        return true;
    }

    // A camera at `at` looking along +z, clearing to a color.
    Handle<Camera> camera(glm::vec3 at, Color clear = {0, 0, 0, 1}) {
        auto o = SceneObject::create("Cam");
        o->transform().setPosition(at);
        auto c = o->addComponent<Camera>();
        // With a solid clear, each pixel that nothing covers has a known color for the checks to
        // compare against.
        c->clearFlags = CameraClear::SolidColor;
        c->clearColor = clear;
        return c;
    }
    // Pure red, so one comparison with {1, 0, 0} tells the box from the black and green clears and
    // from the sky and sea used around it.
    Handle<MeshRenderer> redBox(glm::vec3 at) {
        auto o = SceneObject::create("RedBox");
        o->transform().setPosition(at);
        auto r = o->addComponent<MeshRenderer>();
        r->mesh = Mesh::box({2, 2, 2});
        r->materials = {Material::create({1, 0, 0, 1}, false)};
        return r;
    }
    // Searches each line since SetUp for the text as a substring. log_ is not emptied during a
    // test, so a match may come from the window's opening as well as from the step just taken.
    bool logged(std::string_view s) const {
        for (auto& l : log_)
            if (l.find(s) != std::string::npos) return true;
        return false;
    }

    // Declared before inject_, so even without TearDown the members would be destroyed in the
    // right order, the injector first.
    std::unique_ptr<WindowPlatform> platform_;
    std::unique_ptr<SdlEventInjector> inject_;
    std::vector<std::string> log_;
    int sink_ = 0;
};

TEST_F(Window, OpensWithAnOpenGlEs3ContextAndReportsTheScreen) {
    EXPECT_TRUE(platform_->window().isGles()) << platform_->window().glDescription();
    EXPECT_GE(platform_->window().glMajor(), 3);
    EXPECT_STREQ(platform_->window().glslVersion(), "#version 300 es");
    EXPECT_EQ(&Renderer::instance().device(), &platform_->device()) << "the GL device draws the cameras";
    EXPECT_STREQ(Renderer::instance().device().backendName(), "gles3");
    // Screen counts drawable pixels, which on a high-density display are more than the window's
    // own units. Comparing with windowSize() would fail there.
    EXPECT_EQ(Screen::width(), platform_->window().drawableSize().x);
    EXPECT_EQ(Screen::height(), platform_->window().drawableSize().y);
    // The right answer depends on the machine: where the font file is not installed, the built-in
    // font is the expected result and not a failure.
    EXPECT_EQ(platform_->painter().fontName(),
              std::filesystem::exists(UiPainter::kFontPath) ? "DejaVu Sans" : "ImGui's built-in font");
}

// Fonts are baked before the painter exists (on another thread at start-up); what went wrong with
// the font file is still said, from the painter, and the window's own painter draws on after.
TEST_F(Window, APainterTakesFontsBakedBeforehandAndSaysWhenTheirFileIsMissing) {
    EXPECT_FALSE(UiFontAtlas::canBakeOnAnotherThread()) << "the window's painter holds an ImGui context";
    {
        // The inner scope ends this second painter before the window draws again, so the frames
        // below also show that its destruction leaves the window's own painter working.
        UiPainter painter(platform_->window().glslVersion(), std::make_unique<UiFontAtlas>("/nonexistent/Face.ttf"));
        EXPECT_EQ(painter.fontName(), "ImGui's built-in font");
    }
    EXPECT_TRUE(logged("UI font /nonexistent/Face.ttf not found; using ImGui's built-in font"));
    // A blue clear and nothing else in the scene: the middle pixel is blue only if the window
    // really drew after the second painter went.
    camera({0, 0, 0}, {0, 0, 1, 1});
    ASSERT_TRUE(frames(2));
    const Image img = platform_->capture();
    EXPECT_TRUE(near(img.at(img.width / 2, img.height / 2), {0, 0, 1})) << "the window still draws";
}

TEST_F(Window, AKnownSceneShowsSkyAboveSeaBelowAndTheRedBoxWhereItStands) {
    auto cam = camera({0, 2, -10});
    cam->clearFlags = CameraClear::Sky;
    auto sky = SceneObject::create("Sky")->addComponent<Sky>();
    // The colors are chosen so that simple channel comparisons tell sky from sea. At the top, blue
    // leads green by 0.6, about 153 of 255, where the check asks for 40; in the sea, green leads
    // blue.
    sky->top = {0.1f, 0.3f, 0.9f, 1};
    sky->horizon = {0.6f, 0.7f, 0.9f, 1};
    // No glow here and no waves below: both would change colors from place to place and make the
    // sampled pixels hard to predict.
    sky->sunGlow = 0;
    auto sea = SceneObject::create("Sea")->addComponent<SeaSurface>();
    sea->deepColor = {0.0f, 0.45f, 0.1f, 1};
    sea->shallowColor = {0.0f, 0.5f, 0.15f, 1};
    sea->waveHeight = 0;
    redBox({4, 2, 10});
    ASSERT_TRUE(frames(2));
    const Image img = platform_->capture();
    ASSERT_EQ(img.width, Screen::width());

    // Image rows count from the top, so row 2 is sky and row height - 3 is sea. Both lie a little
    // inside the picture's edge.
    const glm::u8vec4 top = img.at(img.width / 2, 2), bottom = img.at(img.width / 2, img.height - 3);
    EXPECT_GT(top.b, top.g + 40) << "sky at the top: " << show(top);
    EXPECT_GT(bottom.g, bottom.b) << "sea at the bottom: " << show(bottom);
    // Where the camera says the box is, the picture is red; the same height on the other side is not.
    const glm::vec3 p = cam->worldToScreenPoint({4, 2, 10});
    ASSERT_GT(p.x, img.width / 2) << "+x stands to the right";
    // Screen points count y from the bottom and image rows from the top, hence height - 1 - y: on
    // a picture 240 high, y 120 is row 119.
    const glm::u8vec4 box = img.at(int(p.x), img.height - 1 - int(p.y));
    EXPECT_TRUE(near(box, {1, 0, 0})) << show(box);
    // The same distance left of the middle. If the picture were mirrored, the red box would turn
    // up here.
    const glm::u8vec4 mirror = img.at(img.width - int(p.x), img.height - 1 - int(p.y));
    EXPECT_FALSE(near(mirror, {1, 0, 0})) << show(mirror);

    const auto path = std::filesystem::temp_directory_path() / "skipper-window-test.png";
    platform_->screenshot(path.string());
    std::ifstream png(path, std::ios::binary);
    // Zeroed, so a file that is missing or too short fails the comparison below instead of
    // comparing leftover memory. A PNG file carries the letters "PNG" in bytes 1 to 3 of its
    // signature, which is why the first byte is passed over.
    char sig[8] = {};
    png.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::filesystem::remove(path);
}

TEST_F(Window, ACameraDrawsIntoARenderTargetOfTheAskedSizeAndFormatThatARawImageShows) {
    // Width and height differ, and neither matches the window, so swapped sides or a target that
    // took the screen's size would show in the checks.
    auto target = RenderTarget::create(200, 100);
    // The green clear marks what this camera drew; the screen's own camera clears to black.
    auto off = camera({0, 0, -10}, {0, 1, 0, 1});
    off->targetTexture = target;
    camera({100, 0, -10}, {0, 0, 0, 1})->depth = 1;  // the screen's own camera looks elsewhere
    redBox({0, 2, 0});                               // above the middle of the target's view
    // The canvas shows the target over the right half of the screen.
    SceneFile::addText(R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [320, 240]}}]},
      {"id": 2, "name": "View", "parent": 1, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "RawImage", "fields": {"raycastTarget": false}}]}]})");
    // The target is made at run time, so its texture is handed to the image after the scene text
    // has been loaded.
    Scene::find("View")->getComponent<RawImage>()->texture = target->texture();
    ASSERT_TRUE(frames(2));

    const RenderTargetInfo info = target->info();
    EXPECT_EQ(info.width, 200);
    EXPECT_EQ(info.height, 100);
    EXPECT_EQ(info.colorFormat, ColorFormat::Rgb565);
    // Rgb565 gives green the sixth bit, 16 bits for each pixel in all.
    EXPECT_EQ(std::make_tuple(info.redBits, info.greenBits, info.blueBits), std::make_tuple(5, 6, 5));
    EXPECT_EQ(info.depthBits, 16);
    EXPECT_GE(info.samples, 2) << "asked for 2; a driver may only have more (llvmpipe makes 4)";

    // The box's middle, a third of the way down the target.
    const glm::vec3 p = off->worldToScreenPoint({0, 2, 0});
    // p.y counts up from the bottom of a target 100 pixels high, so a p.y of about 67 gives 0.33,
    // a third of the way down. Being a fraction, it serves for the target and for the screen
    // alike.
    const float down = 1 - p.y / 100;
    ASSERT_NEAR(down, 0.33f, 0.02f);
    const Image inside = platform_->device().readPixels(target->deviceTarget());
    ASSERT_EQ(inside.width, 200);
    EXPECT_TRUE(near(inside.at(100, int(down * 100)), {1, 0, 0}))
        << "the box: " << show(inside.at(100, int(down * 100)));
    // The row mirrored about the middle, near 67 when the box is near 33. An upside-down target
    // would swap the two results.
    EXPECT_TRUE(near(inside.at(100, 100 - int(down * 100)), {0, 1, 0})) << "its camera's clear color below it";

    const Image screen = platform_->capture();
    const int w = screen.width, h = screen.height;
    // The view covers the right half, so its middle column is at three quarters of the width. On a
    // 320 x 240 screen that is x 240, with the box near row 79 and the clear color near row 161.
    const glm::u8vec4 box = screen.at(w * 3 / 4, int(down * h)), below = screen.at(w * 3 / 4, h - int(down * h));
    EXPECT_TRUE(near(box, {1, 0, 0})) << "the raw image shows the box, upright: " << show(box);
    EXPECT_TRUE(near(below, {0, 1, 0})) << show(below);
    // A quarter of the way across lies left of the view, where only the black of the screen's
    // camera may show.
    EXPECT_TRUE(near(screen.at(w / 4, h / 2), {0, 0, 0})) << "the screen's own camera elsewhere";
}

TEST_F(Window, AUiButtonClickedWithTheMouseCallsItsBoundOperation) {
    camera({0, 0, -10});
    // The target 2 in onClick is the id of the Counter object, and the component and operation are
    // the names registered above. The button is centered, so on the 320 x 240 canvas it covers x
    // 100..220 and y 90..150.
    SceneFile::addText(R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [320, 240]}}]},
      {"id": 2, "name": "Counter", "components": [{"type": "RenderTest::ClickCounter"}]},
      {"id": 3, "name": "Button", "parent": 1, "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [120, 60]}},
        {"type": "Image", "fields": {"picture": "button", "color": [0.2, 0.4, 1, 1]}},
        {"type": "Button", "fields": {"onClick": [{"target": 2, "component": "RenderTest::ClickCounter", "operation": "Hit"}]}}]}]})");
    auto counter = Scene::find("Counter")->getComponent<ClickCounter>();
    // Injected mouse positions are in window units, so the middle comes from windowSize() and not
    // from Screen, which counts drawable pixels.
    const glm::ivec2 win = platform_->window().windowSize();
    const int cx = win.x / 2, cy = win.y / 2;

    inject_->mouseMove(cx, cy);
    inject_->mouseButton(true, cx, cy);
    ASSERT_TRUE(frames(2));
    EXPECT_EQ(counter->clicks, 0) << "a press alone is no click";
    // Taken while the button is held, and compared at the end with a picture of it at rest.
    const Image pressed = platform_->capture();
    inject_->mouseButton(false, cx, cy);
    ASSERT_TRUE(frames(2));
    EXPECT_EQ(counter->clicks, 1);

    // Pressed outside the button, let go on it: no click.
    inject_->mouseButton(true, 5, 5);
    // This frame lets the press be handled at (5, 5) before the pointer moves, so that press and
    // release are seen at different places.
    ASSERT_TRUE(frames(1));
    inject_->mouseMove(cx, cy);
    inject_->mouseButton(false, cx, cy);
    ASSERT_TRUE(frames(2));
    EXPECT_EQ(counter->clicks, 1);

    // The button is drawn in its color, darker while held.
    const Image idle = platform_->capture();
    // Both samples are the middle pixel. With color {0.2, 0.4, 1} blue should lead red clearly,
    // and the held button only has to be darker, not a certain shade.
    const glm::u8vec4 up = idle.at(idle.width / 2, idle.height / 2), down = pressed.at(idle.width / 2, idle.height / 2);
    EXPECT_GT(up.b, up.r + 80) << show(up);
    EXPECT_LT(down.b, up.b) << "pressed " << show(down) << " against " << show(up);
}

TEST_F(Window, FingersAndTheMouseBecomeTouchesWithStableIdsAndPhases) {
    // Finger positions are fractions of the window with y from the top; Input gives pixels with y
    // from the bottom. On 320 x 240 the first finger is at (80, 120) and the second, a quarter of
    // the way down, at (240, 180).
    inject_->finger("down", 1001, 0.25f, 0.5f);
    inject_->finger("down", 2002, 0.75f, 0.25f);
    ASSERT_TRUE(frames());
    ASSERT_EQ(Input::touchCount(), 2);
    // The large ids of the events become small ones in order of arrival: 1001 is finger 0 and 2002
    // is finger 1.
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_NEAR(Input::getTouch(0).position.x, Screen::width() * 0.25f, 0.5f);
    EXPECT_NEAR(Input::getTouch(0).position.y, Screen::height() * 0.5f, 0.5f);
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    EXPECT_NEAR(Input::getTouch(1).position.y, Screen::height() * 0.75f, 0.5f) << "from the bottom";

    inject_->finger("move", 1001, 0.30f, 0.5f);
    ASSERT_TRUE(frames());
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // From 0.25 to 0.30 of the width is 16 pixels on a 320-wide screen.
    EXPECT_NEAR(Input::getTouch(0).deltaPosition.x, Screen::width() * 0.05f, 0.5f);
    // A finger that sends no event stays in the list as Stationary and keeps its id.
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Stationary);

    inject_->finger("up", 1001, 0.30f, 0.5f);
    // Id 0 is still held by the touch that ends in this frame and id 1 by 2002, so the new finger
    // gets 2.
    inject_->finger("down", 3003, 0.5f, 0.5f);
    ASSERT_TRUE(frames());
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::touches().back().fingerId, 2) << "an id is not given again in the frame it ended";
    // Now 1 and 2 are taken and 0 is free again, so 0 is handed out.
    inject_->finger("down", 4004, 0.5f, 0.5f);
    ASSERT_TRUE(frames());
    EXPECT_EQ(Input::touches().back().fingerId, 0) << "then the lowest free id is";

    inject_->finger("up", 2002, 0, 0);
    inject_->finger("up", 3003, 0, 0);
    inject_->finger("up", 4004, 0, 0);
    // Two frames, because a lifted finger is still listed as Ended in the first one; the list is
    // empty in the second.
    ASSERT_TRUE(frames(2));
    ASSERT_EQ(Input::touchCount(), 0);

    // The mouse: its own state, and a touch of its own while the button is down.
    inject_->mouseMove(10, 20);
    inject_->mouseButton(true, 10, 20);
    ASSERT_TRUE(frames());
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, SdlInput::kMouseFinger);
    // The y is turned over as height - 20, which is 220 on a screen 240 high. There is no further
    // -1 as there is with image rows.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, Screen::height() - 20));
    inject_->mouseMove(40, 20);
    ASSERT_TRUE(frames());
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // The axis gives the pixels moved in this frame, 40 - 10, unscaled.
    EXPECT_EQ(Input::getAxis("Mouse X"), 30);
    inject_->mouseButton(false, 40, 20);
    ASSERT_TRUE(frames());
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
}

TEST_F(Window, KeysArriveLosingFocusLetsGoOfEverythingAndClosingEndsTheRun) {
    inject_->key("L", true);
    // Put down so that losing the focus has a touch to cancel as well as keys to release.
    inject_->finger("down", 7, 0.5f, 0.5f);
    ASSERT_TRUE(frames());
    EXPECT_TRUE(Input::getKeyDown(Key::L));
    inject_->key("Escape", true);
    ASSERT_TRUE(frames());
    // L had no new event in this frame: a held key stays down until a release or a loss of focus,
    // while getKeyDown is checked in the frame of the press.
    EXPECT_TRUE(Input::getKey(Key::L));
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));

    // No release was injected for either key or for the finger, so what follows comes from the
    // focus loss alone. The touch ends as Canceled and not Ended, which lets a reader of Input
    // tell it from a finger that was lifted.
    inject_->focusLost();
    ASSERT_TRUE(frames());
    EXPECT_TRUE(Input::getKeyUp(Key::L));
    EXPECT_FALSE(Input::getKey(Key::Escape));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);

    // Script events still reach the frame, after the window's.
    platform_->scriptInput().keyDown(Key::Space);
    ASSERT_TRUE(frames());
    EXPECT_TRUE(Input::getKeyDown(Key::Space));

    inject_->closeWindow();
    // Called directly instead of through frames(), because the false result itself is under test:
    // it is what tells the loop to stop.
    EXPECT_FALSE(platform_->pumpEvents());
}

TEST_F(Window, TheGuiPassIsDrawnTurnedByTheGuiMatrix) {
    camera({0, 0, -10});
    auto bar = SceneObject::create("Bar")->addComponent<TurnedBar>();
    ASSERT_EQ(glm::ivec2(Screen::width(), Screen::height()), glm::ivec2(kW, kH))
        << "the bar is laid out for this drawable";
    // The points lie 60 pixels from the pivot along the bar, which is 100 long. Rows grow
    // downward, so 90 degrees leads to (160, 180). At 45 degrees each part is 60 x 0.707, about
    // 42, giving (202, 162), and the opposite point is (118, 78).
    struct Case {
        float degrees;
        glm::ivec2 on, off;  // a point on the bar, and the same distance the other way
    } cases[] = {
        {0, {220, 120}, {100, 120}},
        {90, {160, 180}, {160, 60}},  // clockwise on screen: the bar points down
        {-90, {160, 60}, {160, 180}},
        {45, {202, 162}, {118, 78}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        bar->degrees = c.degrees;
        ASSERT_TRUE(frames());
        const Image img = platform_->capture();
        EXPECT_TRUE(near(img.at(c.on.x, c.on.y), {1, 1, 1}, 30)) << "on the bar: " << show(img.at(c.on.x, c.on.y));
        // The opposite point must stay black: this fails if the bar is turned the wrong way at 90
        // or -90, or drawn to both sides of the pivot.
        EXPECT_TRUE(near(img.at(c.off.x, c.off.y), {0, 0, 0})) << show(img.at(c.off.x, c.off.y));
    }
}

TEST_F(Window, CanvasTextIsDrawnInsideItsRectangle) {
    camera({0, 0, -10});
    SceneFile::addText(R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [320, 240]}}]},
      {"id": 2, "name": "Label", "parent": 1, "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [-60, 0], "sizeDelta": [120, 60]}},
        {"type": "Text", "fields": {"text": "<color=#ff0000>WW</color>WW", "fontSize": 30, "alignment": "MiddleCenter",
                                    "color": [1, 1, 1, 1]}}]}]})");
    ASSERT_TRUE(frames());
    const Image img = platform_->capture();
    int white = 0, red = 0, stray = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const glm::u8vec4 p = img.at(x, y);
            // The background is black, so a pixel counts as drawn once a channel passes 60.
            // Fainter traces at the edges of the letters are left out.
            const bool lit = p.r > 60 || p.g > 60 || p.b > 60;
            // The label is 120 x 60 and sits 60 left of the middle: 160 - 60 gives a center at x
            // 100, so x runs 40..160, and y runs 90..150 around 120.
            const bool inRect = x >= 40 && x < 160 && y >= 90 && y < 150;
            if (!lit) continue;
            if (!inRect)
                ++stray;
            else if (near(p, {1, 1, 1}, 40))
                ++white;
            else if (near(p, {1, 0, 0}, 40))
                ++red;
        }
    // Blended pixels at the letters' edges may be near neither color and are then not counted, so
    // the checks ask for a minimum and not for exact numbers.
    EXPECT_GT(white, 100) << "the plain part";
    EXPECT_GT(red, 100) << "the part in <color>";
    EXPECT_EQ(stray, 0) << "nothing outside the label's rectangle";
}

TEST_F(Window, AFilledImageShowsItsPartOfThePictureUnsquashed) {
    camera({0, 0, -10});
    SceneFile::addText(R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [320, 240]}}]},
      {"id": 2, "name": "Half", "parent": 1, "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}},
        {"type": "Image", "fields": {"picture": "circle", "fillDirection": "LeftToRight", "fillAmount": 0.5}}]}]})");
    ASSERT_TRUE(frames());
    const Image img = platform_->capture();
    // The rectangle spans x 60..260 and y 20..220 from the top; the disc fills it.
    auto at = [&](float u, float v) { return img.at(60 + int(u * 200), 20 + int(v * 200)); };
    // This point tells cutting from squashing. It lies 0.40 from the middle of a disc of radius
    // 0.5, so it is inside the cut disc. A whole disc pressed into the left half would have its
    // middle at u 0.25 and would leave the point black.
    EXPECT_TRUE(near(at(0.45f, 0.1f), {1, 1, 1}, 20))
        << "near the disc's top, left of the middle: " << show(at(0.45f, 0.1f));
    EXPECT_TRUE(near(at(0.05f, 0.5f), {1, 1, 1}, 20)) << "its left edge: " << show(at(0.05f, 0.5f));
    EXPECT_TRUE(near(at(0.02f, 0.02f), {0, 0, 0})) << "outside the disc: " << show(at(0.02f, 0.02f));
    // Only 0.05 from the disc's middle, so it is black because the fill stops at half the width
    // and not because of the disc's shape.
    EXPECT_TRUE(near(at(0.55f, 0.5f), {0, 0, 0})) << "past the fill: " << show(at(0.55f, 0.5f));
}

TEST_F(Window, SoundPlaysThroughSdlMixerOnTheDummyDriver) {
    // The device opens once the first frame is shown and is put in place at a frame after it opened.
    MixerAudioDevice* mixer = nullptr;
    const auto opened = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The cast gives null while another device is current, so the loop runs frames until the mixer
    // is in place or ten seconds have passed.
    while (!mixer && std::chrono::steady_clock::now() < opened) {
        ASSERT_TRUE(frames());
        mixer = dynamic_cast<MixerAudioDevice*>(&AudioDevice::current());
    }
    ASSERT_NE(mixer, nullptr) << "the window opens SDL_mixer";
    EXPECT_STREQ(mixer->driverName(), "dummy");
    auto o = SceneObject::create("Speaker");
    // Without an enabled listener the output is muted, and the peak below would stay at zero.
    o->addComponent<AudioListener>();
    auto source = o->addComponent<AudioSource>();
    source->clip = "horn";
    ASSERT_TRUE(frames());
    // The result is dropped on purpose: only the levels read after play() count.
    mixer->takeOutputLevel();
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // The mix runs on SDL's thread; wait (with a limit against a hang) until it has been heard.
    int peak = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (peak == 0 && std::chrono::steady_clock::now() < limit) {
        frames();
        peak = std::max(peak, mixer->takeOutputLevel().peak);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(peak, 1000);
    // Closed early so the device can be checked afterwards. TearDown then resets a pointer that is
    // already empty, which does nothing.
    platform_.reset();
    EXPECT_STREQ(AudioDevice::current().backendName(), "null") << "closing the window closes the device";
}

TEST_F(Window, TheHarbourLooksLikeAHarbour) {
    // Built from the source directory given at compile time, so the test does not depend on the
    // directory it is started in.
    const std::string path = std::string(SKIPPER_SOURCE_DIR) + "/scenes/game/HarbourView.json";
    SceneManager::loadNow(path, SceneManager::resolveFile(path));
    ASSERT_TRUE(frames(3));
    ASSERT_TRUE(Camera::main()) << "the harbour has its main camera";
    const Image img = platform_->capture();
    int black = 0, sky = 0, sea = 0;
    // The top sixth is 40 of 240 rows, and sea is counted only below row 80. The limit of 170 on
    // blue divides bright sky from darker water.
    const int topRows = img.height / 6;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const glm::u8vec4 p = img.at(x, y);
            if (p.r + p.g + p.b < 30) ++black;
            const bool blue = p.b > p.r + 30;
            if (y < topRows && blue && p.b > 170) ++sky;
            if (y > img.height / 3 && blue && p.b < 170 && p.g < p.b) ++sea;
        }
    const int n = img.width * img.height;
    // On 320 x 240, 76800 pixels, this allows fewer than 768 black ones and asks for more than
    // 11520 of sky and 7680 of sea. The limits are shares of the picture, so they hold for another
    // drawable size too.
    EXPECT_LT(black, n / 100) << "not black";
    EXPECT_GT(sky, img.width * topRows * 9 / 10) << "sky across the top";
    EXPECT_GT(sea, n / 10) << "open water below the horizon";
}

TEST(WindowExecutable, RunsTheHarbourInAWindowAndWritesTheLastFrame) {
    // Spares starting the program where a window cannot open. A display that is named but does not
    // work is caught later, from the program's output.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    // mkdtemp writes the directory's name over the X characters, so this has to be a writable
    // array and not a pointer to a literal.
    char tmpl[] = "/tmp/skipper-window-XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    const auto png = dir / "last.png";
    const auto mid = dir / "mid.png";
    { std::ofstream(dir / "script.txt") << "frames 5\nscreenshot " << mid.string() << "\nframes 5\n"; }
    // The audio driver is set for the child process only, and 2>&1 joins its error output to the
    // text searched below.
    const std::string cmd =
        std::string("SDL_AUDIODRIVER=dummy ") + SKIPPER_BINARY + " --scene-file " + SKIPPER_SOURCE_DIR +
        "/scenes/game/HarbourView.json --window 400x300 --no-vsync --verbose --prefs " + (dir / "p.sqlite3").string() +
        " --script " + (dir / "script.txt").string() + " --screenshot " + png.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf;
    while (size_t got = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), got);
    // pclose gives a wait status and not the exit code, so the check below first asks whether the
    // program ended by itself and then takes the code out.
    const int status = pclose(p);
    // Looked at before the exit status, so that a machine that cannot open a window skips the test
    // and does not fail it.
    if (out.find("no window") != std::string::npos || out.find("no video") != std::string::npos)
        GTEST_SKIP() << "no window here: " << out;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find("OpenGL ES 3"), std::string::npos) << out;
    // The size only rules out an empty or cut-off file; what the picture shows is not checked
    // here.
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    EXPECT_GT(std::filesystem::file_size(mid), 1000u) << "the script's screenshot";
    EXPECT_TRUE(std::filesystem::exists(dir / "p.sqlite3")) << "the store was kept";
    std::filesystem::remove_all(dir);
}

// In a window a script's `seconds S` waits S seconds of the frames' own time (not 60 x S frames,
// which a fast window runs through in a moment), and the script's end ends the run before --seconds.
TEST(WindowExecutable, NewcomerScriptSecondsAreTheFramesTimeAndTheScriptsEndEndsTheRun) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    char tmpl[] = "/tmp/skipper-window-XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    { std::ofstream(dir / "script.txt") << "seconds 1.5\n"; }
    // Small and without vsync, so frames go by quickly. If the script's 1.5 seconds were counted
    // as 90 frames, the run could be over too soon and the lower time limit would catch it.
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + SKIPPER_BINARY + " --scene-file " +
                            SKIPPER_SOURCE_DIR + "/scenes/game/HarbourView.json --window 160x120 --no-vsync --prefs " +
                            (dir / "p.sqlite3").string() + " --script " + (dir / "script.txt").string() +
                            " --seconds 60 2>&1";
    // Started before the program, so its start-up is included. That can only lengthen the time,
    // which leaves the lower limit valid and is why the upper one is generous.
    const auto start = std::chrono::steady_clock::now();
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf;
    while (size_t got = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), got);
    const int status = pclose(p);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (out.find("no window") != std::string::npos || out.find("no video") != std::string::npos)
        GTEST_SKIP() << "no window here: " << out;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    // Frame time never runs ahead of the clock; the run's own limit lies far beyond.
    EXPECT_GE(took, 1.5) << out;
    // If the script's end did not stop the run, --seconds would only do so after 60, well past
    // this limit.
    EXPECT_LT(took, 45.0) << "the end of the script ends the run: " << out;
    std::filesystem::remove_all(dir);
}

// A large window takes its depth buffer from the scale its 3D starts at (without one, full scale
// goes through a copy); a smaller one always has its own.
TEST(WindowDepth, ALargeWindowWhose3DStartsScaledHasNoDepthBufferOfItsOwn) {
    // The fixture is not used here: each case needs a window of its own size and a scale chosen
    // before it opens, so the set-up is done by hand.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    struct Case {
        int width, height;
        float scale;
        bool copied;
    };
    // Two cases hold one thing fixed each: the small window is not copied even at half scale, and
    // the large one is not when it starts at full scale. Only large and scaled together gives
    // true.
    for (const Case c : {Case{1280, 720, 0.5f, false}, Case{2000, 1100, 1.0f, false}, Case{2000, 1100, 0.7f, true}}) {
        Engine::reset();
        PreferenceStore::openInMemory();
        // Has to come before the platform is made, because the window's depth buffer is settled
        // from the scale in force when it opens.
        Renderer::instance().setRenderScale(c.scale);
        RuntimeOptions o;
        o.windowWidth = c.width;
        o.windowHeight = c.height;
        o.vsync = false;
        std::unique_ptr<WindowPlatform> platform;
        try {
            platform = std::make_unique<WindowPlatform>(o, true);
        } catch (const std::exception& e) {
            // The skip leaves the whole test, so the cases after this one are not tried either.
            GTEST_SKIP() << "no window here: " << e.what();
        }
        EXPECT_EQ(Renderer::instance().device().fullScaleIsCopied(), c.copied)
            << c.width << " x " << c.height << " starting at " << c.scale;
        // The window is closed inside the loop, before the store and before the next case resets
        // the engine, so two windows are never open together.
        platform.reset();
        PreferenceStore::close();
    }
    // The renderer is shared by the whole process, so the last case's 0.7 would otherwise carry
    // over into later tests.
    Renderer::instance().setRenderScale(1.0f);
    Engine::reset();
}

}  // namespace
}  // namespace skipper::render_test
