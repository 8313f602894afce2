// Cameras, mesh renderers, materials and render targets, drawn headless through the recording
// device: what would be drawn, in which order, into which target.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/SeaSurface.h"
#include "engine/render/ShoreFoam.h"
#include "engine/render/Sky.h"
#include "engine/render/Spray.h"
#include "engine/render/Wake.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Picture.h"
#include "game/presentation/CarMesh.h"
#include "game/presentation/FerryMesh.h"
#include "support/World.h"

namespace skipper {
namespace {

using test::World;

// Each test builds a small scene with the helpers, steps the world so that a frame is drawn, then
// reads what the recording device kept of it. Nothing is compared as pixels: the checks look at
// the views, their parameters and their draw items. Tests fetch frame() again after each step, so
// a reference taken from it should not be used past the next step.
class RenderHeadless : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so frame() can follow the
    // device pointer without checking it again.
    void SetUp() override {
        ASSERT_NE(Renderer::instance().nullDevice(), nullptr) << "tests here need the recording device";
    }
    // The renderer is one object shared by all tests in the process, so a quality raised by one
    // test would carry over into the next. This runs even when an assertion ended the test early,
    // and tests that never set a quality rely on starting from low.
    void TearDown() override { Renderer::instance().setQuality(RenderQuality::Low); }
    const NullRenderDevice::RecordedFrame& frame() { return Renderer::instance().nullDevice()->lastFrame(); }

    // Makes an object that holds just a camera. It clears to a solid color by default because the
    // clear color comes back in the recorded view, which lets a test tell several cameras apart.
    // Tests that need the sky or a depth-only clear change the flags afterwards.
    Handle<Camera> camera(const char* name, glm::vec3 at, float depth, Color clear) {
        auto o = SceneObject::create(name);
        o->transform().setPosition(at);
        auto c = o->addComponent<Camera>();
        c->depth = depth;
        c->clearFlags = CameraClear::SolidColor;
        c->clearColor = clear;
        return c;
    }
    // Makes an object that holds just a mesh renderer. The mesh and materials are shared pointers,
    // so several renderers may be given the same ones; a null mesh and an empty material list are
    // both allowed and are cases the tests use.
    Handle<MeshRenderer> renderer(const char* name, glm::vec3 at, std::shared_ptr<const Mesh> mesh,
                                  std::vector<std::shared_ptr<Material>> materials = {}) {
        auto o = SceneObject::create(name);
        o->transform().setPosition(at);
        auto r = o->addComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->materials = std::move(materials);
        return r;
    }

    // As a member of the fixture it exists before SetUp and is destroyed after TearDown, so the
    // helpers have a world to create objects in and the quality is reset while that world is still
    // alive.
    World world;
};

// The depths are chosen so that neither creation order nor depth alone gives the expected result.
// Made as 5, -1, 9, the cameras must come out as 9 (into the target), -1, 5. The clear colors show
// which view is which.
TEST_F(RenderHeadless, CamerasIntoTargetsFirstThenTheScreenEachByDepth) {
    auto target = RenderTarget::create(320, 180);
    camera("Front", {0, 0, -10}, 5, {1, 0, 0, 1});
    camera("Back", {0, 0, -10}, -1, {0, 1, 0, 1});
    auto offscreen = camera("Minimap", {0, 50, 0}, 9, {0, 0, 1, 1});
    offscreen->targetTexture = target;
    world.step();

    const auto& views = frame().views;
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].params.target, target->deviceTarget()) << "the target's camera goes first whatever its depth";
    EXPECT_EQ(views[0].targetSize, glm::ivec2(320, 180));
    EXPECT_EQ(views[1].params.clearColor, glm::vec4(0, 1, 0, 1)) << "lower depth draws first";
    EXPECT_EQ(views[2].params.clearColor, glm::vec4(1, 0, 0, 1));
    // Target 0 stands for the screen, whose size during these tests is 1280 by 720.
    EXPECT_EQ(views[1].params.target, 0u);
    EXPECT_EQ(views[1].targetSize, glm::ivec2(1280, 720));

    offscreen->setEnabled(false);
    world.step();
    EXPECT_EQ(frame().views.size(), 2u);
}

// A view into a target asked to refresh every third frame: drawn at once, then every third frame;
// a new target is drawn at once; the screen's cameras ignore the field.
TEST_F(RenderHeadless, ATargetViewRefreshesEveryNthFrameAndANewTargetAtOnce) {
    auto screen = camera("Screen", {0, 0, -10}, 0, {1, 0, 0, 1});
    // The screen's camera gets the same interval as the corner's, to show that it is drawn on each
    // frame regardless. The letters below depend on that, since they are derived from the number
    // of views.
    screen->refreshEvery = 3;
    auto corner = camera("Corner", {0, 50, 0}, 0, {0, 0, 1, 1});
    corner->targetTexture = RenderTarget::create(64, 64);
    corner->refreshEvery = 3;
    // Steps the given number of frames and writes one letter for each: T when both cameras drew, a
    // dash when one did, and a question mark for any other count, which can match none of the
    // expected strings.
    auto drawn = [&](int frames) {
        std::string seen;
        for (int i = 0; i < frames; ++i) {
            world.step();
            seen += frame().views.size() == 2 ? 'T' : frame().views.size() == 1 ? '-' : '?';
        }
        return seen;
    };
    // Frames 1, 4 and 7 are drawn: the first at once, then one in three.
    EXPECT_EQ(drawn(7), "T--T--T");
    // The last drawing was on frame 7, so the old rhythm would next draw on frame 10 and give
    // "--T-". Expecting "T--T" proves that the new target starts the count afresh on frame 8.
    corner->targetTexture = RenderTarget::create(32, 32);
    EXPECT_EQ(drawn(4), "T--T");
    // The target was drawn on the frame just before, so an interval of 3 that was still in force
    // would give two dashes here.
    corner->refreshEvery = 0;
    EXPECT_EQ(drawn(2), "TT") << "below 1 is every frame";
    // With the interval back at 3 and the last drawing two frames before the check, the view would
    // not be due yet. The T must therefore come from switching the camera off and on, not from the
    // count.
    corner->refreshEvery = 3;
    corner->setEnabled(false);
    world.step();
    corner->setEnabled(true);
    EXPECT_EQ(drawn(1), "T") << "drawn again at once when switched back on";
}

// One view is recorded although no camera exists, so the screen does not keep an old picture. The
// box is there to show that this view clears and draws no objects.
TEST_F(RenderHeadless, WithoutACameraTheScreenIsClearedBlack) {
    renderer("Box", {0, 0, 0}, Mesh::box());
    world.step();
    ASSERT_EQ(frame().views.size(), 1u);
    EXPECT_EQ(frame().views[0].params.clearColor, glm::vec4(0, 0, 0, 1));
    EXPECT_TRUE(frame().views[0].items.empty());
}

TEST_F(RenderHeadless, SubMeshesTakeTheirMaterialAndTheLastOneCoversTheRest) {
    camera("Cam", {0, 5, -60}, 0, Color::black());
    auto hull = Material::create({0.2f, 0.3f, 0.4f, 1});
    auto deck = Material::create({0.5f, 0.5f, 0.5f, 1});
    Mesh::Shape ferry = MeshFactory::shape("ferry");
    // Three sub-meshes but two materials: the hull and the deck take theirs by index, and the
    // superstructure, whose index has no entry, falls back to the last one, the deck's.
    renderer("Ferry", {0, 0, 0}, Mesh::procedural(ferry), {hull, deck});
    renderer("Plain", {8, 0, 0}, Mesh::box(), {});
    renderer("One", {-8, 0, 0}, Mesh::procedural(ferry), {deck});
    world.step();

    const auto& items = frame().views.at(0).items;
    ASSERT_EQ(items.size(), 5u) << "3 sub-meshes with two materials, then one draw each for the others";
    // Keyed by sub-mesh index. The ferry named "One" uses the same mesh but is drawn whole, so its
    // item never lands here and cannot overwrite the colors of the first ferry.
    std::map<int, glm::vec4> bySub;
    int whole = 0;
    for (const DrawItem& i : items) {
        // A negative sub-mesh index marks a draw of the whole mesh in one call.
        if (i.subMesh < 0) {
            ++whole;
            continue;
        }
        bySub[i.subMesh] = i.color;
    }
    EXPECT_EQ(whole, 2) << "a renderer with one material for every sub-mesh draws in one call";
    EXPECT_EQ(bySub.at(FerryMesh::Hull), glm::vec4(0.2f, 0.3f, 0.4f, 1));
    EXPECT_EQ(bySub.at(FerryMesh::Deck), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(bySub.at(FerryMesh::Superstructure), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // Draw items carry no object name, so the box is found by its place: the fourth column of the
    // model matrix is the translation, and only "Plain" stands at x = 8.
    const auto plain = std::find_if(items.begin(), items.end(), [](const DrawItem& i) { return i.model[3].x == 8; });
    ASSERT_NE(plain, items.end());
    EXPECT_EQ(plain->color, glm::vec4(1)) << "no materials: the mesh's own colors, lit";
    EXPECT_TRUE(plain->lit);
}

TEST_F(RenderHeadless, ChangingASharedMaterialChangesEveryUser) {
    camera("Cam", {0, 0, -20}, 0, Color::black());
    auto paint = Material::named("testSharedPaint");
    auto a = renderer("A", {-2, 0, 0}, Mesh::box(), {paint});
    auto b = renderer("B", {2, 0, 0}, Mesh::box(), {paint});
    // The material is changed after both renderers were given it, and neither is told. The new
    // values show up because the renderers share the material and its values are read when the
    // frame is drawn.
    paint->order = 2100;
    paint->color = {0, 0.5f, 1, 0.5f};
    paint->transparent = true;
    world.step();
    for (const DrawItem& i : frame().views.at(0).items) {
        EXPECT_EQ(i.order, 2100);
        EXPECT_EQ(i.color, glm::vec4(0, 0.5f, 1, 0.5f));
        EXPECT_TRUE(i.transparent);
    }
    // The loop above would pass without checking anything if the frame were empty, so this count
    // is what makes it meaningful.
    EXPECT_EQ(frame().views.at(0).items.size(), 2u);
    EXPECT_EQ(a->materials[0], b->materials[0]);
}

// Covers the separate reasons for leaving a renderer out: outside the view, an inactive object, a
// disabled component and no mesh at all. Just the box at z = 20 with nothing wrong remains.
TEST_F(RenderHeadless, WhatIsOffOrOutOfViewIsNotDrawn) {
    camera("Cam", {0, 0, 0}, 0, Color::black());  // looks along +z
    renderer("Ahead", {0, 0, 20}, Mesh::box());
    renderer("Behind", {0, 0, -20}, Mesh::box());
    renderer("FarBeyondTheClip", {0, 0, 5000}, Mesh::box());
    auto off = renderer("Off", {1, 0, 20}, Mesh::box());
    off->owner().setActive(false);
    auto disabled = renderer("Disabled", {-1, 0, 20}, Mesh::box());
    disabled->setEnabled(false);
    renderer("NoMesh", {0, 1, 20}, nullptr);
    world.step();
    const auto& items = frame().views.at(0).items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].model[3].z, 20);
    // The two are the box behind the camera and the one past the far clip. The inactive, disabled
    // and meshless renderers drop out without being counted as culled.
    EXPECT_EQ(Renderer::instance().lastCulledCount(), 2);
}

// Far off, where a cube of the coarser copy spans about a pixel, the copy is drawn instead; in a
// view of fewer pixels it starts nearer, in one of more pixels farther.
TEST_F(RenderHeadless, AFarMeshIsDrawnAsItsCoarserCopy) {
    // Made once and shared by all the calls below, so that equal device handles mean the same copy
    // of the mesh was drawn.
    auto fine = Mesh::procedural(MeshFactory::shape("cylinder").setNumber("segments", 64));
    // Draws one buoy at the given distance on a screen of the given height, and returns the handle
    // of the mesh that was drawn with the frame's triangle count. Each call has a world of its
    // own, so that no buoy or camera of an earlier call is in the picture.
    auto drawn = [&](float distance, int screenHeight) {
        World w;
        camera("Cam", {0, 0, 0}, 0, Color::black());
        renderer("Buoy", {0, 0, distance}, fine);
        Screen::set(screenHeight * 16 / 9, screenHeight, 0);
        w.step();
        // The screen size is global and has to go back to what the other tests expect. The frame
        // is already recorded, so this does not affect what is read next.
        Screen::set(1280, 720, 0);
        const auto& items = frame().views.at(0).items;
        EXPECT_EQ(items.size(), 1u);
        return std::make_pair(items.empty() ? 0u : items[0].mesh, Renderer::instance().device().stats().triangles);
    };
    // These two set the reference handles. Screen height over distance gives a measure of size:
    // 720 / 20 = 36 draws the full mesh, 720 / 200 = 3.6 the coarser copy.
    const auto near = drawn(20, 720), far = drawn(200, 720);
    EXPECT_NE(far.first, near.first);
    EXPECT_LT(far.second * 2, near.second) << "the copy has less than half the triangles";
    struct Case {
        float distance;
        int screenHeight;
        bool far;
    } cases[] = {{200, 2160, false}, {60, 720, false}, {60, 180, true}, {900, 720, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " m, " + std::to_string(c.screenHeight) + " pixels high");
        EXPECT_EQ(drawn(c.distance, c.screenHeight).first, c.far ? far.first : near.first);
    }
}

TEST_F(RenderHeadless, ARendererThatCannotBeDrawnIsLeftOutAndReportedOnce) {
    camera("Cam", {0, 0, 0}, 0, Color::black());
    renderer("Before", {0, 0, 20}, Mesh::box());
    auto broken = renderer("Broken", {0, 0, 20}, Mesh::box());
    // A scale that is not a number spoils the whole model matrix, so the object has no usable
    // place or size. It is created between two sound renderers to show that the loop goes on after
    // it.
    broken->transform().setLocalScale({std::nanf(""), 1, 1});
    renderer("After", {0, 0, 22}, Mesh::box());
    world.step(3);
    EXPECT_EQ(frame().views.at(0).items.size(), 2u) << "the renderers around the broken one still draw";
    // Three frames were drawn and the renderer was unusable in each, yet the log holds one line,
    // so a lasting fault does not fill it frame after frame.
    EXPECT_EQ(world.countLogged("on 'Broken'"), 1);
}

TEST_F(RenderHeadless, SkyAndSeaComeFromTheScene) {
    auto cam = camera("Cam", {0, 3, 0}, 0, Color::black());
    // With this flag the view is cleared to the sky's horizon color and the camera's own black is
    // ignored, as the clear color below shows. The fog distances come from the sky component too.
    cam->clearFlags = CameraClear::Sky;
    auto skyObject = SceneObject::create("Sky");
    auto sky = skyObject->addComponent<Sky>();
    sky->horizon = {0.9f, 0.8f, 0.7f, 1};
    sky->fogStart = 100;
    sky->fogEnd = 400;
    auto seaObject = SceneObject::create("Sea");
    seaObject->transform().setPosition({0, -1.5f, 0});
    seaObject->addComponent<SeaSurface>();
    world.step();
    const auto& v = frame().views.at(0);
    EXPECT_TRUE(v.sky);
    EXPECT_TRUE(v.sea);
    EXPECT_EQ(v.params.clearColor, glm::vec4(0.9f, 0.8f, 0.7f, 1));
    EXPECT_EQ(v.params.fog.end, 400);

    cam->showSea = false;
    // A depth-only camera keeps the colors already there, and as the first on the screen it has
    // none to keep. The renderer puts a black clearing view in front, which moves the camera's own
    // view from index 0 to index 1.
    cam->clearFlags = CameraClear::DepthOnly;
    world.step();
    ASSERT_EQ(frame().views.size(), 2u) << "the screen starts black when its first camera does not clear it";
    EXPECT_EQ(frame().views[0].params.clear, ClearFlags::ColorAndDepth);
    EXPECT_EQ(frame().views[0].params.clearColor, glm::vec4(0, 0, 0, 1));
    EXPECT_FALSE(frame().views[1].sky);
    EXPECT_FALSE(frame().views[1].sea);
    EXPECT_EQ(frame().views[1].params.clear, ClearFlags::DepthOnly);

    cam->clearFlags = CameraClear::SolidColor;
    // The camera clears its color again, but just the left half of the screen. The right half
    // would keep an old picture, so the clearing view in front is still needed.
    cam->viewport = {0, 0, 0.5f, 1};
    world.step();
    EXPECT_EQ(frame().views.size(), 2u) << "nor when it covers only part of it";
}

// The sky, the sea and the light join the renderer when enabled; of several, the first in scene
// order counts, whichever was enabled last.
TEST_F(RenderHeadless, TheFirstEnabledSkyInSceneOrderCounts) {
    auto cam = camera("Cam", {0, 3, 0}, 0, Color::black());
    cam->clearFlags = CameraClear::Sky;
    // The horizon color serves as the mark of each sky, because a camera that clears to the sky
    // hands it on as the view's clear color.
    auto sky = [](const char* name, Color horizon) {
        auto s = SceneObject::create(name)->addComponent<Sky>();
        s->horizon = horizon;
        return s;
    };
    auto early = sky("Early", {1, 0, 0, 1});
    auto late = sky("Late", {0, 1, 0, 1});
    // Each call steps one frame, so every expectation below sees the effect of the change made
    // just before it.
    auto clearColor = [&] {
        world.step();
        return frame().views.at(0).params.clearColor;
    };
    EXPECT_EQ(clearColor(), glm::vec4(1, 0, 0, 1));
    early->setEnabled(false);
    EXPECT_EQ(clearColor(), glm::vec4(0, 1, 0, 1)) << "a disabled sky drops out";
    // Enabling it again makes it the most recently enabled sky. That it wins all the same shows
    // that the choice goes by place in the scene and not by the order of joining.
    early->setEnabled(true);
    EXPECT_EQ(clearColor(), glm::vec4(1, 0, 0, 1)) << "enabled again, it is first again";
    SceneObject::destroy(early->object());
    EXPECT_EQ(clearColor(), glm::vec4(0, 1, 0, 1)) << "from the frame it is destroyed in";
    // This switches off the object, not the component as above, and the sky must drop out in the
    // same way. With no sky left, the defaults of SkyParams apply.
    late->object()->setActive(false);
    EXPECT_EQ(clearColor(), glm::vec4(SkyParams{}.horizon, 1)) << "none: the default sky";
}

// A hull moving at a steady speed for a while: the sea of the next frame gets its foam, none at or
// below `minSpeed`, more the faster it goes; on low no wake reaches the sea and no shadow is fitted.
TEST_F(RenderHeadless, FoamComesOnlyAboveASpeedAndGrowsWithIt) {
    camera("Cam", {0, 20, -60}, 0, Color::black());
    SceneObject::create("Sea")->addComponent<SeaSurface>();
    auto hull = SceneObject::create("Hull");
    auto wake = hull->addComponent<Wake>();
    wake->minSpeed = 3;
    wake->fullSpeed = 18;
    Renderer::instance().setQuality(RenderQuality::High);
    // Moves the hull for 240 frames, which is four seconds at 60 frames a second, and returns the
    // strength of its wake. No speed is set anywhere: the wake has to work it out from how far the
    // object moved. No wake in the list counts as strength 0, and the first entry is then not
    // read.
    auto strengthAt = [&](float speed) {
        for (int i = 0; i < 240; ++i) {
            hull->transform().translate({0, 0, speed / 60.0f});
            world.step();
        }
        const auto& v = frame().views.at(0);
        EXPECT_TRUE(v.params.shadow.enabled);
        return v.seaParams.wakeCount == 0 ? 0.0f : v.seaParams.wakes[0].strength;
    };
    EXPECT_EQ(strengthAt(0.0f), 0.0f);
    EXPECT_EQ(strengthAt(2.5f), 0.0f);
    // The three speeds lie above minSpeed 3. The first two are below fullSpeed 18 and the last is
    // beyond it, which is why the last comes out close to 1.
    const float slow = strengthAt(6.0f), middle = strengthAt(10.0f), fast = strengthAt(20.0f);
    EXPECT_GT(slow, 0.0f);
    EXPECT_GT(middle, slow);
    EXPECT_GT(fast, middle);
    EXPECT_NEAR(fast, 1.0f, 0.02f);
    EXPECT_EQ(frame().views.at(0).seaParams.wakes[0].forward, glm::vec2(0, 1));
    EXPECT_GT(strengthAt(-20.0f), 0.9f);
    EXPECT_EQ(frame().views.at(0).seaParams.wakes[0].forward, glm::vec2(0, -1))
        << "going astern the trail leaves the bow";

    // The hull was moving at full foam until the frame before, so an empty wake list here comes
    // from the quality and not from a lack of speed.
    Renderer::instance().setQuality(RenderQuality::Low);
    world.step();
    EXPECT_EQ(frame().views.at(0).seaParams.wakeCount, 0);
    EXPECT_FALSE(frame().views.at(0).params.shadow.enabled);
}

// A quay wall and a hull lying still: on high the sea gets the wall's band, placed and turned with
// its object, and the hull's band at rest although it makes no wake; a wall far off and both on
// low reach it not.
TEST_F(RenderHeadless, QuayAndRestingHullFoamReachTheSeaOnHighOnly) {
    camera("Cam", {0, 20, -60}, 0, Color::black());
    SceneObject::create("Sea")->addComponent<SeaSurface>();
    auto quay = SceneObject::create("Quay");
    quay->transform().setPosition({10, 0.5f, 30});
    quay->transform().setEulerAngles({0, 90, 0});  // its +z along world +x
    auto wall = quay->addComponent<ShoreFoam>();
    wall->size = {90, 40};
    // The offset is in the quay's own frame. Turned by 90 degrees its +z points along world +x, so
    // -20 along its own z becomes -20 along world x, and 10 - 20 = -10 is the x expected below,
    // while the world z stays 30.
    wall->offset = {0, -20};
    wall->width = 2.5f;
    auto far = SceneObject::create("FarQuay");
    far->transform().setPosition({0, 0, 900});
    far->addComponent<ShoreFoam>();
    auto hull = SceneObject::create("Hull")->addComponent<Wake>();
    hull->restFoam = 0.4f;

    Renderer::instance().setQuality(RenderQuality::High);
    world.step(3);
    const SeaParams& sea = frame().views.at(0).seaParams;
    ASSERT_EQ(sea.shoreCount, 1) << "the wall 900 m off is left out";
    EXPECT_NEAR(sea.shores[0].position.x, -10.0f, 1e-4f) << "offset along the object's own -z";
    // The sea's positions are flat, two-component vectors: y here holds the world z, and the
    // quay's height of 0.5 does not appear.
    EXPECT_NEAR(sea.shores[0].position.y, 30.0f, 1e-4f);
    EXPECT_NEAR(sea.shores[0].forward.x, 1.0f, 1e-5f);
    EXPECT_EQ(sea.shores[0].size, glm::vec2(90, 40));
    EXPECT_FLOAT_EQ(sea.shores[0].width, 2.5f);
    // A hull at rest takes a place in the wake list when it has a band to draw, so a count above
    // zero does not mean that something moves. Strength belongs to the moving wake and rest to the
    // band.
    ASSERT_EQ(sea.wakeCount, 1);
    EXPECT_EQ(sea.wakes[0].strength, 0.0f);
    EXPECT_FLOAT_EQ(sea.wakes[0].rest, 0.4f);

    hull->restFoam = 0;
    world.step();
    EXPECT_EQ(frame().views.at(0).seaParams.wakeCount, 0) << "no band asked, no wake: nothing to draw";

    Renderer::instance().setQuality(RenderQuality::Low);
    // The band is asked for again before checking low. Left at 0, the wake count would be 0 on any
    // quality and the check would prove nothing.
    hull->restFoam = 0.4f;
    world.step();
    EXPECT_EQ(frame().views.at(0).seaParams.shoreCount, 0);
    EXPECT_EQ(frame().views.at(0).seaParams.wakeCount, 0);
}

// A burst of spray: its drops rise, then fall, are drawn as see-through discs on high (none on
// low), hold still while the game is paused and are gone once their time is up.
TEST_F(RenderHeadless, SprayStartsOnABurstAndEndsAfterItsLifetime) {
    camera("Cam", {0, 5, -30}, 0, Color::black());
    auto spray = SceneObject::create("Ferry")->addComponent<Spray>();
    spray->lifetime = 1.0f;
    // Counts the spray by its look, transparent and unlit. This holds because the scene contains
    // nothing else that is drawn that way.
    auto drops = [&] {
        int n = 0;
        for (const DrawItem& item : frame().views.at(0).items) n += item.transparent && !item.lit;
        return n;
    };
    Renderer::instance().setQuality(RenderQuality::High);
    world.step();
    EXPECT_FALSE(spray->showing());
    EXPECT_EQ(drops(), 0);

    spray->burst({2, 0, 3}, {0, 0, -1});
    ASSERT_TRUE(spray->showing());
    const int thrown = int(spray->drops().size());
    EXPECT_EQ(thrown, spray->count);
    // The drops live for one second and a tenth of it passes, so none may be missing yet and the
    // number drawn must equal the number thrown.
    world.step(6);  // a tenth of a second
    EXPECT_EQ(drops(), thrown);
    float highest = 0;
    for (const auto& d : spray->drops()) {
        highest = std::max(highest, d.position.y);
        EXPECT_LT(glm::distance(glm::vec2(d.position.x, d.position.z), glm::vec2(2, 3)), 3.0f);
        EXPECT_GT(d.velocity.y, -1.0f) << "still on the way up or near its top";
    }
    EXPECT_GT(highest, 0.2f);

    // Low leaves the drops out of the drawing but does not remove them: further down the spray
    // still holds as many as were thrown.
    Renderer::instance().setQuality(RenderQuality::Low);
    world.step();
    EXPECT_EQ(drops(), 0) << "low draws no spray";
    Renderer::instance().setQuality(RenderQuality::High);

    Time::setTimeScale(0);
    // 120 frames would be two seconds, twice the lifetime. The drops survive them because their
    // age follows the scaled game time, which stands still.
    world.step(120);
    EXPECT_EQ(int(spray->drops().size()), thrown) << "paused: the drops wait in the air";
    // The time scale is global, so it is set back here. The drops could not run out in the frames
    // that follow if it stayed at 0.
    Time::setTimeScale(1);

    // Seven frames of unpaused time have gone by already, and 60 more make 67, just over the one
    // second the drops live.
    world.step(60);
    EXPECT_FALSE(spray->showing());
    EXPECT_EQ(drops(), 0);

    // A weak knock throws fewer and slower drops; nonsense throws none.
    spray->burst({0, 0, 0}, {}, 0.2f);
    EXPECT_LT(int(spray->drops().size()), thrown);
    // This call has the default strength, at which a burst throws the full count. Had it been
    // accepted, the number of drops would no longer be below `thrown`.
    spray->burst({NAN, 0, 0});
    spray->burst({0, 0, 0}, {}, 0.0f);
    EXPECT_LT(int(spray->drops().size()), thrown);
}

// The sky's grade reaches the view on high; low keeps the plain picture's defaults.
TEST_F(RenderHeadless, TheSkysGradeReachesTheViewOnHighOnly) {
    auto cam = camera("Cam", {0, 5, -30}, 0, Color::black());
    cam->clearFlags = CameraClear::Sky;
    auto sky = SceneObject::create("Sky")->addComponent<Sky>();
    // The sky holds the tint as a color with alpha, while the view gets the three color parts
    // alone.
    sky->gradeTint = {1.0f, 0.9f, 0.8f, 1};
    sky->gradeContrast = 0.04f;
    Renderer::instance().setQuality(RenderQuality::High);
    world.step();
    EXPECT_EQ(frame().views.at(0).params.grade.tint, glm::vec3(1.0f, 0.9f, 0.8f));
    EXPECT_FLOAT_EQ(frame().views.at(0).params.grade.contrast, 0.04f);
    // A value out of range is limited when it is handed to the view, so 7 arrives as 0.5 and the
    // scene need not be corrected.
    sky->gradeContrast = 7;  // kept to what still reads as a picture
    world.step();
    EXPECT_FLOAT_EQ(frame().views.at(0).params.grade.contrast, 0.5f);
    Renderer::instance().setQuality(RenderQuality::Low);
    world.step();
    // A tint of 1 and a contrast of 0 leave the picture unchanged. The sky still asks for its own
    // tint and contrast, so it is the quality that holds them back.
    EXPECT_EQ(frame().views.at(0).params.grade.tint, glm::vec3(1.0f));
    EXPECT_EQ(frame().views.at(0).params.grade.contrast, 0.0f);
}

TEST(Wake, FoamForASpeed) {
    struct Case {
        float speed, expected;
    };
    // With foam starting at 3 and full at 18, a speed of 10.5 is halfway, (10.5 - 3) / 15 = 0.5.
    // Both ends are held: a negative speed gives 0 and 40 gives no more than 1.
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{3, 0}, Case{10.5f, 0.5f}, Case{18, 1}, Case{40, 1}})
        EXPECT_NEAR(Wake::foamFor(c.speed, 3, 18), c.expected, 1e-5f) << c.speed;
    EXPECT_LT(Wake::foamFor(6, 3, 18), Wake::foamFor(7, 3, 18));
    // With both limits at 3 the span between them is zero. A speed of 5 is past that single
    // threshold and counts as full foam.
    EXPECT_EQ(Wake::foamFor(5, 3, 3), 1.0f) << "a sudden onset rather than a division by zero";
}

// Off-screen cameras go without shadows; the screen's get a map that holds what they see near by.
TEST_F(RenderHeadless, OnHighOnlyTheScreensCamerasFitAShadowMapAroundTheirView) {
    camera("Screen", {0, 10, 0}, 0, Color::black());
    auto overview = camera("Overview", {0, 200, 0}, 1, Color::black());
    overview->targetTexture = RenderTarget::create(64, 64);
    renderer("Near", {0, 0, 30}, Mesh::box());
    Renderer::instance().setQuality(RenderQuality::High);
    world.step();
    // The frame is already recorded at high, so the quality can go back before the first assertion
    // that might end the test.
    Renderer::instance().setQuality(RenderQuality::Low);
    ASSERT_EQ(frame().views.size(), 2u);
    // The overview comes first in spite of its greater depth, because cameras into targets precede
    // those of the screen. View 1 is then the screen's.
    EXPECT_FALSE(frame().views[0].params.shadow.enabled) << "into a target";
    const auto& shadow = frame().views[1].params.shadow;
    ASSERT_TRUE(shadow.enabled);
    // Takes a world point through the light's matrix and divides by w. The point is inside the map
    // when x, y and z all lie strictly between -1 and 1, so depth counts as well as the two sides.
    auto inMap = [&](glm::vec3 p) {
        const glm::vec4 c = shadow.lightViewProj * glm::vec4(p, 1);
        return glm::all(glm::lessThan(glm::abs(glm::vec3(c) / c.w), glm::vec3(1)));
    };
    EXPECT_TRUE(inMap({0, 0, 30}));
    // The map covers a limited stretch in front of the camera: a point at 0.8 of the shadow
    // distance must be inside, while one at three times that distance must be outside.
    EXPECT_TRUE(inMap({0, 0, Renderer::kShadowDistance * 0.8f}));
    EXPECT_FALSE(inMap({0, 0, Renderer::kShadowDistance * 3}));
    EXPECT_GT(shadow.texelWorld, 0.0f);
}

TEST_F(RenderHeadless, DetailIsDrawnOnlyOnHighByTheScreensCamerasNearIt) {
    auto paint = Material::create({1, 1, 1, 1});
    paint->detail = true;
    auto plain = Material::create({0.5f, 0.5f, 0.5f, 1});
    // The ferry's two parts in one mesh: the hull plain, the markings detail.
    MeshData two = MeshFactory::box();
    // Appending adds the second box as a sub-mesh of its own, one unit higher. Index 0 then takes
    // the plain material and index 1 the detail one, which is what the item checks below rely on.
    two.append(MeshFactory::box(), glm::translate(glm::mat4(1), glm::vec3(0, 1, 0)));
    auto mesh = Mesh::fromData(two);
    struct Case {
        const char* label;
        RenderQuality quality;
        bool intoTarget;
        float distance;
        size_t details;
    } cases[] = {
        {"low", RenderQuality::Low, false, 20, 0},
        {"high, near", RenderQuality::High, false, 20, 1},
        {"high, into a target", RenderQuality::High, true, 20, 0},
        {"high, past the detail distance", RenderQuality::High, false, Renderer::kDetailDistance + 30, 0},
    };
    // The first, third and fourth cases each break one condition for detail, namely quality,
    // screen or distance, and the second meets all three. A wrong result therefore points at the
    // condition that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        World w;
        auto cam = camera("Cam", {0, 0, 0}, 0, Color::black());
        if (c.intoTarget) cam->targetTexture = RenderTarget::create(64, 64);
        renderer("Ferry", {0, 0, c.distance}, mesh, {plain, paint});
        Renderer::instance().setQuality(c.quality);
        w.step();
        // Set back inside the loop, so that each case starts from low and gets its quality from
        // its own row alone.
        Renderer::instance().setQuality(RenderQuality::Low);
        const auto& items = frame().views.at(0).items;
        ASSERT_EQ(items.size(), 1 + c.details) << "the plain part is always drawn";
        EXPECT_EQ(items[0].subMesh, 0);
        if (c.details) {
            EXPECT_EQ(items[1].subMesh, 1);
        }
    }
    // Behind the camera detail is not even drawn into the shadow map: nothing there to see.
    World w;
    camera("Cam", {0, 10, 0}, 0, Color::black());
    // The ferry is out of view, but its shadow could still fall into it, so the plain part stays
    // in the list marked as shadow only. An item in the list is therefore not proof that the
    // object itself is seen.
    renderer("Behind", {0, 0, -8}, mesh, {plain, paint});
    Renderer::instance().setQuality(RenderQuality::High);
    w.step();
    const auto& items = frame().views.at(0).items;
    ASSERT_EQ(items.size(), 1u) << "the plain part still casts";
    EXPECT_TRUE(items[0].shadowOnly);
    EXPECT_EQ(items[0].subMesh, 0);
}

TEST_F(RenderHeadless, RenderTargetsAreMadeWhenUsedAndAgainAfterRelease) {
    NullRenderDevice& device = *Renderer::instance().nullDevice();
    // Other targets may already exist on the shared device, so the counts below are compared with
    // this one rather than with fixed numbers.
    const size_t before = device.stats().renderTargets;
    auto target = RenderTarget::create(256, 128);
    // Creating a target just records what is wanted. The buffers come into being on the device
    // when a camera first draws into it, during the step below.
    EXPECT_FALSE(target->isCreated());
    auto cam = camera("Cam", {0, 0, -5}, 0, Color::black());
    cam->targetTexture = target;
    world.step();
    ASSERT_TRUE(target->isCreated());
    const RenderTargetInfo info = target->info();
    EXPECT_EQ(info.width, 256);
    EXPECT_EQ(info.height, 128);
    EXPECT_EQ(info.colorFormat, ColorFormat::Rgb565);
    EXPECT_EQ(info.depthBits, 16);
    EXPECT_EQ(info.samples, 2);
    EXPECT_EQ(device.stats().renderTargets, before + 1);

    // The caller learns through this flag whether the picture has to be turned over when shown. It
    // starts as false, so a true below must have been set by the call.
    bool flipped = false;
    EXPECT_NE(Renderer::instance().textureFor(target->texture(), &flipped), 0u);
    EXPECT_TRUE(flipped) << "a target's rows start at the bottom";

    // Releasing gives back the device's buffers but keeps the target object, which the camera
    // still holds and can draw into again.
    target->release();
    EXPECT_FALSE(target->isCreated());
    EXPECT_EQ(device.stats().renderTargets, before);
    world.step();
    EXPECT_TRUE(target->isCreated()) << "drawing into a released target makes it again";

    // The serial is taken before the pointers are dropped, because it names the target without
    // owning it. Both the local pointer and the camera's have to go before the target is freed.
    const uint32_t serial = target->serial();
    target.reset();
    cam->targetTexture.reset();
    EXPECT_EQ(RenderTarget::find(serial), nullptr);
    EXPECT_EQ(device.stats().renderTargets, before) << "the last owner letting go frees the buffers";
    EXPECT_THROW(RenderTarget::create(0, 10), std::invalid_argument);
}

TEST_F(RenderHeadless, ReplacingTheDeviceMakesMeshesAndTargetsAgainOnTheNewOne) {
    camera("Cam", {0, 0, -5}, 0, Color::black())->targetTexture = RenderTarget::create(64, 64);
    camera("Screen", {0, 0, -5}, 1, Color::black());
    renderer("Box", {0, 0, 0}, Mesh::box({2, 2, 2}));
    world.step();
    // The old device is kept to be put back later. The meshes and targets in the scene were made
    // on it, and the next step has to make them again on the new one without the scene being
    // touched.
    auto old = Renderer::instance().setDevice(std::make_unique<NullRenderDevice>());
    world.step();
    NullRenderDevice& fresh = *Renderer::instance().nullDevice();
    EXPECT_EQ(fresh.meshesUploaded(), 1u);
    ASSERT_EQ(fresh.targetsCreated().size(), 1u);
    EXPECT_EQ(fresh.targetsCreated()[0].width, 64);
    EXPECT_EQ(fresh.lastFrame().views.size(), 2u);
    // The renderer is shared with the other tests, so it gets its former device back. The new
    // device is given up here, and the reference `fresh` must not be used after this line.
    Renderer::instance().setDevice(std::move(old));
}

TEST(Camera, LooksAlongItsOwnForwardWithTheWorldsHandedness) {
    World world;
    auto o = SceneObject::create("Cam");
    auto cam = o->addComponent<Camera>();
    // The result holds pixels in x and y and the distance along the camera's forward in z. A point
    // straight ahead lands in the middle of a 1280 by 720 screen, at 640 and 360.
    const glm::vec3 centre = cam->worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 640, 0.01);
    EXPECT_NEAR(centre.y, 360, 0.01);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    EXPECT_GT(cam->worldToScreenPoint({3, 0, 10}).x, 640) << "+x is to the right on screen";
    EXPECT_GT(cam->worldToScreenPoint({0, 3, 10}).y, 360) << "+y is up on screen (pixels from the bottom)";
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -10}).z, 0) << "behind the camera";

    o->transform().setEulerAngles({0, 90, 0});  // heading 90 faces +x
    const glm::vec3 ahead = cam->worldToScreenPoint({10, 0, 0});
    EXPECT_NEAR(ahead.x, 640, 0.01);
    EXPECT_GT(ahead.z, 0);
    // The camera now looks 30 degrees below the horizontal, so a point level with it appears above
    // the middle of the screen.
    o->transform().setEulerAngles({30, 0, 0});  // a positive pitch looks down
    EXPECT_GT(cam->worldToScreenPoint({0, 0, 10}).y, 360);

    // The main camera is found by its object's tag, and the camera must also be enabled: once it
    // is switched off there is no main camera, although the tag is still there.
    o->setTag("MainCamera");
    EXPECT_EQ(Camera::main().get(), cam.get());
    cam->setEnabled(false);
    EXPECT_FALSE(Camera::main());
}

TEST(MaterialPalette, ANameUsedBeforeItsDefinitionIsTheSameMaterialAfterwards) {
    World world;
    // Asking for an unknown name creates a material that is marked as not yet defined. The palette
    // later fills in that same object, so pointers handed out earlier stay good and a scene may
    // name a material before the palette is read.
    auto early = Material::named("testLateDefined");
    EXPECT_FALSE(early->defined);
    SceneFile::addText(R"({"objects": [{"id": 1, "name": "Palette", "components": [{"type": "MaterialPalette",
        "fields": {"materials": [{"name": "testLateDefined", "color": [0.1, 0.2, 0.3], "lit": false, "order": 1500}]}}]}]})");
    EXPECT_EQ(Material::find("testLateDefined"), early);
    EXPECT_TRUE(early->defined);
    EXPECT_FALSE(early->lit);
    EXPECT_EQ(early->order, 1500);
    EXPECT_FLOAT_EQ(early->color.b, 0.3f);
    EXPECT_THROW(Material::named(""), std::invalid_argument);
}

TEST(MaterialPalette, AMaterialNobodyDefinesIsReportedOnceWhenDrawn) {
    World world;
    auto o = SceneObject::create("Cam");
    o->transform().setPosition({0, 0, -10});
    o->addComponent<Camera>();
    auto r = SceneObject::create("Box")->addComponent<MeshRenderer>();
    r->mesh = Mesh::box();
    // Using the name creates an undefined material and no palette ever fills it in. It is in use
    // in all three frames, but the report comes once.
    r->materials = {Material::named("testNeverDefined")};
    world.step(3);
    EXPECT_EQ(world.countLogged("material \"testNeverDefined\" is used by"), 1);
}

// ---- scene files ----

const char* kScene = R"({"objects": [
  {"id": 1, "name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
     "fieldOfView": 45, "clearFlags": "SolidColor", "clearColor": [0.1, 0.2, 0.3, 1], "depth": 2,
     "viewport": [0, 0, 0.5, 1], "targetTexture": {"width": 400, "height": 300, "name": "testView"}}}]},
  {"id": 2, "name": "Car", "components": [{"type": "MeshRenderer", "fields": {
     "mesh": {"shape": "car", "style": "suv", "paint": [0.9, 0.1, 0.1, 1]},
     "materials": ["testBody", {"name": "testGlass", "color": [0.2, 0.3, 0.4, 0.6], "transparent": true}, null]}}]},
  {"id": 3, "name": "Post", "components": [{"type": "MeshRenderer", "fields": {"mesh": "bollard",
     "materials": [{"color": [1, 1, 0], "lit": false, "detail": true}]}}]}
]})";

TEST(RenderSceneFiles, MeshesMaterialsAndTargetsAreReadFromTheirFields) {
    World world;
    SceneFile::addText(kScene);
    auto cam = Scene::find("Cam")->getComponent<Camera>();
    EXPECT_EQ(cam->fieldOfView, 45);
    EXPECT_EQ(cam->clearFlags, CameraClear::SolidColor);
    EXPECT_EQ(cam->viewport, (Rect{0, 0, 0.5f, 1}));
    ASSERT_TRUE(cam->targetTexture);
    EXPECT_EQ(cam->targetTexture->width(), 400);
    EXPECT_EQ(RenderTarget::findNamed("testView"), cam->targetTexture) << "a raw image may show it by name";

    auto car = Scene::find("Car")->getComponent<MeshRenderer>();
    ASSERT_TRUE(car->mesh && car->mesh->shape());
    EXPECT_EQ(car->mesh->shape()->choice("style"), CarMesh::styleName(CarStyle::Suv));
    // Asking for the same style and paint in code returns the very mesh that the file's
    // description produced, so equal shapes share one mesh however they were asked for.
    EXPECT_EQ(car->mesh, CarMesh::shared(CarStyle::Suv, {0.9f, 0.1f, 0.1f, 1})) << "one mesh per shape";
    ASSERT_EQ(car->materials.size(), 3u);
    EXPECT_EQ(car->materials[0], Material::find("testBody"));
    EXPECT_TRUE(car->materials[1]->transparent);
    EXPECT_EQ(car->materials[1], Material::find("testGlass"));
    // A null in the list keeps its slot empty instead of moving later materials up. The empty slot
    // is resolved on request by materialFor, which gives the fallback material, so code that reads
    // the list directly has to expect null.
    EXPECT_EQ(car->materials[2], nullptr);
    EXPECT_EQ(car->materialFor(2), Material::fallback());

    auto post = Scene::find("Post")->getComponent<MeshRenderer>();
    EXPECT_EQ(post->mesh->shape()->name(), "bollard");
    EXPECT_TRUE(post->materials[0]->name.empty()) << "an inline material without a name is its own";
    EXPECT_FALSE(post->materials[0]->lit);
    EXPECT_TRUE(post->materials[0]->detail);
    EXPECT_FALSE(car->materials[1]->detail) << "plain unless asked";
}

TEST(RenderSceneFiles, CamerasNamingTheSameTargetDrawIntoOnePicture) {
    World world;
    SceneFile::addText(R"({"objects": [
      {"id": 1, "name": "A", "components": [{"type": "Camera", "fields": {"targetTexture": {"width": 64, "height": 32, "name": "testShared"}}}]},
      {"id": 2, "name": "B", "components": [{"type": "Camera", "fields": {"targetTexture": {"width": 64, "height": 32, "name": "testShared"}}}]},
      {"id": 3, "name": "C", "components": [{"type": "Camera", "fields": {"targetTexture": {"width": 64, "height": 64, "name": "testShared"}}}]}]})");
    auto a = Scene::find("A")->getComponent<Camera>()->targetTexture;
    auto b = Scene::find("B")->getComponent<Camera>()->targetTexture;
    auto c = Scene::find("C")->getComponent<Camera>()->targetTexture;
    // A target is shared when both name and size agree, as with the two of 64 by 32. The third, 64
    // by 64, gets a target of its own and takes over the name, while A and B keep theirs through
    // their pointers.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c) << "another size is another picture";
    EXPECT_EQ(RenderTarget::findNamed("testShared"), c) << "the name shows the newest";
}

TEST(RenderSceneFiles, WrittenOutAndReadBackTheyAreTheSame) {
    World world;
    auto roots = SceneFile::addText(kScene);
    const std::string text = SceneFile::saveText(roots);
    // The engine is emptied before the saved text is read. Otherwise the first set of objects
    // would still be there, and the lookups by name could find those instead of the ones read
    // back.
    Engine::reset();
    SceneFile::addText(text);
    auto car = Scene::find("Car")->getComponent<MeshRenderer>();
    EXPECT_EQ(car->mesh, CarMesh::shared(CarStyle::Suv, {0.9f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(car->materials[1]->color.a, 0.6f);
    EXPECT_TRUE(Scene::find("Post")->getComponent<MeshRenderer>()->materials[0]->detail);
    auto cam = Scene::find("Cam")->getComponent<Camera>();
    ASSERT_TRUE(cam->targetTexture);
    EXPECT_EQ(cam->targetTexture->height(), 300);
    EXPECT_EQ(cam->targetTexture->name(), "testView");
}

TEST(RenderSceneFiles, BadValuesAreRefusedSayingWhatAndWhere) {
    struct Case {
        const char* fields;
        const char* expected;
    } cases[] = {
        {R"({"mesh": {"shape": "boat"}})", "unknown mesh shape \"boat\""},
        {R"({"mesh": {"shape": "box", "radius": 2}})", "a box mesh has no parameter `radius` (it takes size)"},
        {R"({"mesh": {"shape": "box", "size": [1, -2, 1]}})", "box"},
        {R"({"mesh": {"shape": "car", "style": "tank"}})", "`style` expects one of sedan, hatchback, suv, pickup, van"},
        {R"({"mesh": {"shape": "cylinder", "segments": 2.5}})", "`segments` expects a whole number"},
        {R"({"materials": [{"colour": [1, 0, 0]}]})", "a material has no key `colour`"},
        {R"({"materials": [{"color": "red"}]})", "`color` expects a color [r, g, b, a]"},
        {R"({"materials": [7]})", "expected a material"},
        {R"({"materials": [{"detail": "high"}]})", "`detail` expects true or false"},
    };
    // Each row's fields are put into an otherwise valid scene, so the refusal can come from
    // nothing but the renderer's fields. The message has to contain the expected words as well as
    // the object's name, so that an author can find the place in a large file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        World world;
        const std::string text =
            std::string(
                R"({"objects": [{"id": 7, "name": "Thing", "components": [{"type": "MeshRenderer", "fields": )") +
            c.fields + "}]}]}";
        try {
            SceneFile::addText(text, "bad.json");
            // Reached when the load did not throw. It records a failure and lets the loop go on,
            // so the remaining rows are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const SceneLoadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
            EXPECT_NE(what.find("Thing"), std::string::npos) << "names the object: " << what;
        }
        EXPECT_FALSE(Scene::find("Thing")) << "nothing of a refused file is built";
    }
    World world;
    // The loader reports the zero width as a scene error like any other bad value, whereas calling
    // RenderTarget::create with such a size directly throws std::invalid_argument.
    EXPECT_THROW(SceneFile::addText(R"({"objects": [{"id": 1, "name": "C", "components": [{"type": "Camera", "fields":
        {"targetTexture": {"width": 0, "height": 10}}}]}]})"),
                 SceneLoadError);
}

// ---- pictures ----

TEST(PictureLibrary, RegisteredPicturesAreFoundByNameAndByTheirOtherSpellings) {
    // The library keeps its entries for the life of the process and refuses a name it already has.
    // Registering through a static value makes it happen once, even if the test is run again in
    // the same process.
    static const bool defined = [] {
        PictureLibrary::define(
            "testSquare", [] { return Image(8, 6, 4); }, 2);
        PictureLibrary::alias("testBlock", "testSquare");
        return true;
    }();
    ASSERT_TRUE(defined);
    const PictureLibrary::Art* art = PictureLibrary::find("testSquare");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->name, "testSquare");
    EXPECT_EQ(art->image.width, 8);
    EXPECT_EQ(art->border, 2);
    EXPECT_EQ(PictureLibrary::find("testBlock"), art) << "drawn once, found under either name";
    const auto names = PictureLibrary::names();
    EXPECT_NE(std::find(names.begin(), names.end(), "testSquare"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "testBlock"), names.end()) << "other spellings are not listed";
    // Names and other spellings share one set: a new picture may take neither an existing name nor
    // an existing spelling, and a new spelling may not hide a picture the engine brings along.
    EXPECT_THROW(PictureLibrary::define("testSquare", [] { return Image(1, 1, 4); }), std::logic_error);
    EXPECT_THROW(PictureLibrary::define("testBlock", [] { return Image(1, 1, 4); }), std::logic_error);
    EXPECT_THROW(PictureLibrary::alias("panel", "testSquare"), std::logic_error) << "an engine picture's name is taken";
    for (const char* generic : {"panel", "button", "circle"})
        EXPECT_NE(PictureLibrary::find(generic), nullptr) << generic;
}

TEST(PictureLibrary, AnUnknownPictureIsReportedOnceAndDrawsAsItsColor) {
    World world;
    // 0 means that there is no texture, and whoever draws then uses the plain color. The second
    // request must give the same answer without a second line in the log.
    EXPECT_EQ(Renderer::instance().textureFor(Picture{"testNoSuchPicture"}), 0u);
    EXPECT_EQ(Renderer::instance().textureFor(Picture{"testNoSuchPicture"}), 0u);
    EXPECT_EQ(world.countLogged("no picture named \"testNoSuchPicture\""), 1);
    EXPECT_NE(Renderer::instance().textureFor(Picture{"wheel"}), 0u);
    EXPECT_NE(Renderer::instance().textureFor(Texture{"wheel", 0}), 0u) << "a texture may name a picture";
}

}  // namespace
}  // namespace skipper
