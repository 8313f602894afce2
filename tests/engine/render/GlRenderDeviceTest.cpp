// Draws through the real GL backend and reads the pixels back. Needs a display (Xvfb in CI);
// without one every test here is skipped, saying why.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/SdlGlWindow.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowFit.h"
#include "game/presentation/HarbourMeshes.h"
#include "support/Pixels.h"

namespace skipper {
namespace {

constexpr int kWidth = 320, kHeight = 240;

const glm::vec4 kBlue{0.1f, 0.2f, 0.9f, 1.0f};
const glm::vec4 kGreen{0.1f, 0.8f, 0.2f, 1.0f};

bool reddish(glm::u8vec4 p) { return p.r > 150 && p.g < 70 && p.b < 70; }
using test::near;
using test::show;

class GlDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        try {
            SdlGlWindow::Options options;
            options.title = "skipper render tests";
            options.width = kWidth;
            options.height = kHeight;
            options.resizable = false;
            options.highDpi = false;
            options.vsync = false;
            options.hidden = true;
            window_ = std::make_unique<SdlGlWindow>(options);
            device_ = std::make_unique<GlRenderDevice>();
        } catch (const std::exception& e) {
            device_.reset();
            window_.reset();
            skipReason_ = e.what();
        }
    }
    static void TearDownTestSuite() {
        device_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (!device_) GTEST_SKIP() << "no GL display: " << skipReason_;
        size_ = window_->drawableSize();
    }

    // A camera at (0, 0, -5) looking along +z at the origin.
    ViewParams camera(uint32_t target = 0, float aspect = float(kWidth) / float(kHeight)) const {
        ViewParams v;
        v.view = glm::lookAtLH(glm::vec3(0, 0, -5), glm::vec3(0), glm::vec3(0, 1, 0));
        v.projection = glm::perspectiveLH(glm::radians(60.0f), aspect, 0.1f, 100.0f);
        v.clearColor = kBlue;
        v.target = target;
        return v;
    }

    // One frame of one view; `fill` adds the view's content.
    template <typename Fill>
    Image render(const ViewParams& view, Fill fill, uint32_t readFrom = 0) {
        device_->beginFrame(size_.x, size_.y);
        device_->beginView(view);
        fill();
        device_->endView();
        device_->endFrame();
        return device_->readPixels(readFrom);
    }

    RenderDevice& device() { return *device_; }

    static inline std::unique_ptr<SdlGlWindow> window_;
    static inline std::unique_ptr<GlRenderDevice> device_;
    static inline std::string skipReason_;
    glm::ivec2 size_{0};
};

TEST_F(GlDevice, RedBoxInTheMiddleReadsRedOnTheClearColor) {
    const uint32_t box = device().uploadMesh(MeshFactory::box());
    const Image img = render(camera(), [&] { device().draw({box, -1, glm::mat4(1), {1, 0, 0, 1}}); });
    ASSERT_EQ(img.width, size_.x);
    ASSERT_EQ(img.height, size_.y);
    EXPECT_TRUE(reddish(img.at(img.width / 2, img.height / 2))) << show(img.at(img.width / 2, img.height / 2));
    EXPECT_TRUE(near(img.at(2, 2), kBlue)) << show(img.at(2, 2));
    EXPECT_EQ(img.at(2, 2).a, 255);
    device().releaseMesh(box);
}

TEST_F(GlDevice, PicturesAreUprightWithWorldXToTheRight) {
    // A box up and to the right (+x, +y) must land in the top-right quarter of the picture.
    const uint32_t box = device().uploadMesh(MeshFactory::box(glm::vec3(0.6f)));
    const glm::mat4 upRight = glm::translate(glm::mat4(1), glm::vec3(1.2f, 0.9f, 0.0f));
    const Image img = render(camera(), [&] { device().draw({box, -1, upRight, {1, 0, 0, 1}}); });
    int redLeft = 0, redRight = 0, redTop = 0, redBottom = 0;
    for (int y = 0; y < img.height; y += 2) {
        for (int x = 0; x < img.width; x += 2) {
            if (!reddish(img.at(x, y))) continue;
            (x < img.width / 2 ? redLeft : redRight)++;
            (y < img.height / 2 ? redTop : redBottom)++;
        }
    }
    EXPECT_GT(redRight, 20);
    EXPECT_EQ(redLeft, 0);
    EXPECT_GT(redTop, 20);
    EXPECT_EQ(redBottom, 0);
    device().releaseMesh(box);
}

TEST_F(GlDevice, FacesAreSeenFromTheirFrontOnly) {
    // The plane faces up: from above it shows, from below it is culled away.
    const uint32_t plane = device().uploadMesh(MeshFactory::plane(glm::vec2(40.0f)));
    struct Case {
        const char* label;
        glm::vec3 eye;
        bool visible;
    } cases[] = {{"from above", {0, 3, -5}, true}, {"from below", {0, -3, -5}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ViewParams v = camera();
        v.view = glm::lookAtLH(c.eye, glm::vec3(0), glm::vec3(0, 1, 0));
        const Image img = render(v, [&] { device().draw({plane, -1, glm::mat4(1), {1, 0, 0, 1}, false, 0, false}); });
        const glm::u8vec4 middle = img.at(img.width / 2, img.height / 2);
        EXPECT_EQ(reddish(middle), c.visible) << show(middle);
    }
    device().releaseMesh(plane);
}

TEST_F(GlDevice, TransparentItemsBlendOverOpaqueOnesWhateverTheSubmissionOrder) {
    const uint32_t box = device().uploadMesh(MeshFactory::box());
    const glm::mat4 front = glm::translate(glm::mat4(1), glm::vec3(0, 0, -1.5f));
    const glm::mat4 behind =
        glm::translate(glm::mat4(1), glm::vec3(0, 0, 1.0f)) * glm::scale(glm::mat4(1), glm::vec3(3));
    const Image img = render(camera(), [&] {
        device().draw({box, -1, front, {1, 0, 0, 0.5f}, true, 0, false});
        device().draw({box, -1, behind, {0, 1, 0, 1}, false, 0, false});
    });
    const glm::u8vec4 p = img.at(img.width / 2, img.height / 2);
    EXPECT_NEAR(p.r, 128, 12) << show(p);
    EXPECT_NEAR(p.g, 128, 12) << show(p);
    EXPECT_LT(p.b, 12) << show(p);
    device().releaseMesh(box);
}

// The device draws the copies of a mesh together, many in one call: each copy still stands in its
// own place with its own color, a mirrored copy keeps its front face, and copies of two meshes
// given in turns, more than one call holds, all show.
TEST_F(GlDevice, ManyCopiesOfTwoMeshesEachShowInTheirPlaceAndColorMirroredOrNot) {
    // Quads facing the camera; the second mesh is another quad of the same size.
    const uint32_t quads[2] = {device().uploadMesh(MeshFactory::plane(glm::vec2(0.3f))),
                               device().uploadMesh(MeshFactory::plane(glm::vec2(0.3f), glm::ivec2(2)))};
    constexpr int kColumns = 15, kRows = 10;
    auto place = [](int col, int row) { return glm::vec3(-3.5f + 0.5f * float(col), -2.25f + 0.5f * float(row), 0); };
    auto color = [](int col, int row) { return glm::vec4(float(col) / 14.0f, float(row) / 9.0f, 0.5f, 1.0f); };
    const Image img = render(camera(), [&] {
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col) {
                const int n = row * kColumns + col;
                glm::mat4 model = glm::translate(glm::mat4(1), place(col, row));
                if (n % 4 == 3) model = glm::scale(model, glm::vec3(-1, 1, 1));
                model = glm::rotate(model, -glm::half_pi<float>(), glm::vec3(1, 0, 0));
                device().draw({quads[n % 2], -1, model, color(col, row), false, 0, false});
            }
    });
    const glm::mat4 viewProj = camera().projection * camera().view;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            const glm::vec4 clip = viewProj * glm::vec4(place(col, row), 1);
            const int x = int((clip.x / clip.w * 0.5f + 0.5f) * float(img.width));
            const int y = int((0.5f - clip.y / clip.w * 0.5f) * float(img.height));
            EXPECT_TRUE(near(img.at(x, y), color(col, row)))
                << "copy " << row * kColumns + col << " at " << x << ", " << y << ": " << show(img.at(x, y));
        }
    for (const uint32_t quad : quads) device().releaseMesh(quad);
}

TEST_F(GlDevice, ViewportClearsAndDrawsOnlyItsRectangle) {
    device().beginFrame(size_.x, size_.y);
    ViewParams whole = camera();
    whole.clearColor = kGreen;
    device().beginView(whole);
    device().endView();
    ViewParams rightHalf = camera();
    rightHalf.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    device().beginView(rightHalf);
    device().endView();
    device().endFrame();
    const Image img = device().readPixels();
    EXPECT_TRUE(near(img.at(img.width / 4, img.height / 2), kGreen)) << show(img.at(img.width / 4, img.height / 2));
    EXPECT_TRUE(near(img.at(3 * img.width / 4, img.height / 2), kBlue))
        << show(img.at(3 * img.width / 4, img.height / 2));
}

// At half scale the view is drawn into a quarter of the pixels and spread over the whole window:
// the box stands where it stood at full scale, its edges softened by the linear filter.
TEST_F(GlDevice, AtAWindowScaleTheViewFillsTheWholeWindowScaledUp) {
    const uint32_t box = device().uploadMesh(MeshFactory::box());
    auto fill = [&] { device().draw({box, -1, glm::mat4(1), {1, 0, 0, 1}}); };
    const Image full = render(camera(), fill);
    device().setWindowScale(0.5f);
    const Image half = render(camera(), fill);
    device().setWindowScale(1.0f);
    device().releaseMesh(box);
    ASSERT_EQ(half.width, size_.x);
    ASSERT_EQ(half.height, size_.y);
    EXPECT_TRUE(reddish(half.at(half.width / 2, half.height / 2))) << show(half.at(half.width / 2, half.height / 2));
    for (glm::ivec2 corner : {glm::ivec2(1, 1), glm::ivec2(size_.x - 2, 1), glm::ivec2(size_.x - 2, size_.y - 2)})
        EXPECT_TRUE(near(half.at(corner.x, corner.y), kBlue)) << show(half.at(corner.x, corner.y));
    // The same picture but along the box's edges, where a blend of red and blue stands.
    int differing = 0, blended = 0;
    for (int y = 0; y < size_.y; ++y)
        for (int x = 0; x < size_.x; ++x) {
            const glm::u8vec4 a = full.at(x, y), b = half.at(x, y);
            if (std::abs(int(a.r) - int(b.r)) > 40) ++differing;
            if (b.r > 60 && b.r < 200 && b.b > 60 && b.b < 200) ++blended;
        }
    EXPECT_LT(differing, size_.x * size_.y / 50) << "the scaled picture is the same picture";
    EXPECT_GT(blended, 0) << "scaled up with the linear filter";
}

TEST_F(GlDevice, SkyIsAboveTheSea) {
    ViewParams v = camera();
    v.view = glm::lookAtLH(glm::vec3(0, 4, 0), glm::vec3(0, 3, 20), glm::vec3(0, 1, 0));
    SkyParams sky;
    sky.sunGlow = 0.0f;
    SeaParams sea;
    sea.time = 3.0f;
    const Image img = render(v, [&] {
        device().drawSky(sky);
        device().drawSea(sea);
    });
    // Top row: the sky's upper color; bottom row: water, darker than any sky.
    const glm::u8vec4 top = img.at(img.width / 2, 0);
    const glm::u8vec4 bottom = img.at(img.width / 2, img.height - 1);
    EXPECT_GT(top.b, top.r) << show(top);
    EXPECT_GT(top.r + top.g + top.b, 200) << show(top);
    EXPECT_GT(bottom.b + bottom.g, 20) << "not black: " << show(bottom);
    EXPECT_LT(bottom.r + bottom.g + bottom.b, top.r + top.g + top.b) << show(bottom) << " vs " << show(top);
    EXPECT_FALSE(near(bottom, kBlue)) << "the sea covers the bottom of the picture";
}

// The sea is drawn only where the view can see it; whichever way the camera looks, high over
// the water or down close to its waves, no water below the horizon is missing (the clear color
// shows through nowhere there).
TEST_F(GlDevice, TheSeaFillsTheViewBelowTheHorizonWhereverTheCameraLooks) {
    struct Case {
        glm::vec3 eye, at;
    };
    const Case cases[] = {
        {{0, 4, 0}, {0, 2, 20}},           {{10, 4, 5}, {30, 1, 25}},     {{0, 4, 0}, {20, 2, 0}},
        {{0, 4, 0}, {-5, 2, -20}},         {{-3, 4, 2}, {-20, 2, 1}},     {{0, 30, 0}, {0.1f, 0, 0}},
        {{250, 2, -40}, {200, 1.5f, -70}}, {{0, 0.8f, 0}, {3, 0.2f, 10}},
    };
    for (const Case& c : cases) {
        ViewParams v = camera();
        v.view = glm::lookAtLH(c.eye, c.at, glm::vec3(0, 1, 0));
        v.projection = glm::perspectiveLH(glm::radians(60.0f), float(kWidth) / float(kHeight), 0.5f, 2500.0f);
        SeaParams sea;
        sea.time = 5.0f;
        const Image img = render(v, [&] { device().drawSea(sea); });
        // Rows well below the horizon (and below any crest in front of it) must all be water.
        const glm::mat4 viewProj = v.projection * v.view;
        int missing = 0, checked = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const glm::vec4 ndc((x + 0.5f) / img.width * 2 - 1, 1 - (y + 0.5f) / img.height * 2, 1, 1);
                glm::vec4 far = glm::inverse(viewProj) * ndc;
                const glm::vec3 dir = glm::normalize(glm::vec3(far) / far.w - c.eye);
                if (dir.y > -0.08f) continue;
                ++checked;
                missing += near(img.at(x, y), kBlue, 4);
            }
        EXPECT_GT(checked, 100) << "eye " << c.eye.x << "," << c.eye.y << "," << c.eye.z;
        EXPECT_EQ(missing, 0) << "eye " << c.eye.x << "," << c.eye.y << "," << c.eye.z;
    }
}

// Looking straight down on a grey ground with a tall block in the middle, the sun low in the
// west-south-west: on high, the ground east of the block (away from the sun) is in shade and the
// ground west of it lit; on low both sides are alike.
TEST_F(GlDevice, OnHighTheSunCastsAShadowOnTheSideAwayFromIt) {
    const uint32_t box = device().uploadMesh(MeshFactory::box());
    ViewParams v = camera();
    v.view = glm::lookAtLH(glm::vec3(0, 30, 0), glm::vec3(0), glm::vec3(0, 0, 1));
    v.projection = glm::perspectiveLH(glm::radians(40.0f), float(kWidth) / float(kHeight), 1.0f, 100.0f);
    v.light.direction = glm::normalize(glm::vec3(1.0f, -0.6f, 0.2f));  // travelling east and down
    auto draw = [&] {
        device().draw(
            {box, -1, glm::scale(glm::translate(glm::mat4(1), {0, -0.5f, 0}), {40, 1, 40}), {0.7f, 0.7f, 0.7f, 1}});
        device().draw(
            {box, -1, glm::scale(glm::translate(glm::mat4(1), {0, 2.0f, 0}), {2, 4, 2}), {0.7f, 0.7f, 0.7f, 1}});
    };
    auto brightness = [](glm::u8vec4 p) { return int(p.r) + p.g + p.b; };
    // World x maps to screen x, z to screen up (rows down); sample 4 m east and west of the block.
    auto sampleAt = [&](const Image& img, float worldX) {
        const glm::vec4 c = v.projection * v.view * glm::vec4(worldX, 0, 0, 1);
        const int x = int((c.x / c.w * 0.5f + 0.5f) * float(img.width));
        return img.at(x, img.height / 2);
    };
    v.quality = RenderQuality::Low;
    const Image low = render(v, draw);
    EXPECT_NEAR(brightness(sampleAt(low, 4.5f)), brightness(sampleAt(low, -4.5f)), 3) << "no shadow on low";

    v.quality = RenderQuality::High;
    v.shadow = fitShadow(v.view, v.projection, 1.0f, 100.0f, 60.0f, v.light.direction, 1024);
    const Image high = render(v, draw);
    const glm::u8vec4 east = sampleAt(high, 4.5f), west = sampleAt(high, -4.5f);
    EXPECT_LT(brightness(east) + 60, brightness(west)) << "east " << show(east) << ", west " << show(west);
    EXPECT_NEAR(brightness(west), brightness(sampleAt(low, -4.5f)), 3) << "the lit side is as on low";
    // Soft edges: across the shadow's side edge (along z) the shade steps through in-between values.
    int between = 0;
    const int dark = brightness(east), light = brightness(west);
    const glm::vec4 c0 = v.projection * v.view * glm::vec4(4.5f, 0, 0, 1);
    const int x0 = int((c0.x / c0.w * 0.5f + 0.5f) * float(high.width));
    for (int y = 0; y < high.height; ++y) {
        const int b = brightness(high.at(x0, y));
        between += b > dark + 10 && b < light - 10;
    }
    EXPECT_GE(between, 2) << "the edge of the shadow is filtered";
    device().releaseMesh(box);
}

// A block standing in calm water, seen from above with the sun low in the west: on high the water
// east of it is in its shade, the water west of it lit as without shadows. The block says where
// it stands, so only the water near it is drawn with shadows; water away from it is lit exactly
// as without them.
TEST_F(GlDevice, OnHighABlockShadesTheWaterAwayFromTheSun) {
    const uint32_t box = device().uploadMesh(MeshFactory::box());
    ViewParams v = camera();
    v.view = glm::lookAtLH(glm::vec3(0, 40, 0), glm::vec3(0), glm::vec3(0, 0, 1));
    v.projection = glm::perspectiveLH(glm::radians(50.0f), float(kWidth) / float(kHeight), 1.0f, 200.0f);
    v.light.direction = glm::normalize(glm::vec3(1.0f, -0.7f, 0.1f));
    SeaParams sea;
    sea.waveHeight = 0.0f;
    DrawItem block{box, -1, glm::scale(glm::translate(glm::mat4(1), {0, 2.5f, 0}), {3, 5, 3}), {0.7f, 0.7f, 0.7f, 1}};
    block.bounds = {0, 2.5f, 0, 3.4f};
    auto draw = [&] {
        device().draw(block);
        device().drawSea(sea);
    };
    auto brightness = [](glm::u8vec4 p) { return int(p.r) + p.g + p.b; };
    auto sampleAt = [&](const Image& img, float worldX) {
        const glm::vec4 c = v.projection * v.view * glm::vec4(worldX, 0, 0, 1);
        return img.at(int((c.x / c.w * 0.5f + 0.5f) * float(img.width)), img.height / 2);
    };
    v.quality = RenderQuality::High;
    const Image unshaded = render(v, draw);
    v.shadow = fitShadow(v.view, v.projection, 1.0f, 200.0f, 60.0f, v.light.direction, 1024);
    const Image high = render(v, draw);
    const glm::u8vec4 east = sampleAt(high, 4.0f), west = sampleAt(high, -4.0f);
    EXPECT_LT(brightness(east) + 15, brightness(west)) << "east " << show(east) << ", west " << show(west);
    for (const float x : {-4.0f, -12.0f, 14.0f})
        EXPECT_EQ(sampleAt(high, x), sampleAt(unshaded, x)) << "lit water at x " << x << " is as without shadows";
    device().releaseMesh(box);
}

TEST_F(GlDevice, AWindowsPanesReadLighterThanTheFrameBetweenThem) {
    // Two panes side by side on their own dark frame, turned to face the camera: the middle column
    // is frame, a quarter in from either side is glass.
    const uint32_t panes = device().uploadMesh(HarbourMeshes::windowPanes({4, 2}, {2, 1}, true));
    const glm::mat4 facing = glm::rotate(glm::mat4(1), glm::pi<float>(), glm::vec3(0, 1, 0));
    ViewParams v = camera();
    v.light.direction = glm::normalize(glm::vec3(0.3f, -0.5f, 1.0f));  // from behind the camera
    const Image img = render(v, [&] { device().draw({panes, -1, facing, {0.62f, 0.74f, 0.84f, 1}}); });
    auto at = [&](float worldX) {
        const glm::vec4 c = v.projection * v.view * glm::vec4(worldX, 0, 0, 1);
        return img.at(int((c.x / c.w * 0.5f + 0.5f) * float(img.width)), img.height / 2);
    };
    auto brightness = [](glm::u8vec4 p) { return int(p.r) + p.g + p.b; };
    const glm::u8vec4 frame = at(0.0f), left = at(-1.0f), right = at(1.0f), edge = at(1.97f);
    // Some panes are dimmer than others (an unlit room), none as dark as the frame.
    for (glm::u8vec4 pane : {left, right}) {
        EXPECT_GT(2 * brightness(pane), 3 * brightness(frame)) << show(pane) << " over " << show(frame);
        EXPECT_GT(2 * brightness(pane), 3 * brightness(edge)) << "the frame runs round: " << show(edge);
        EXPECT_GT(pane.b, pane.r) << "the glass takes the material's blue: " << show(pane);
    }
    device().releaseMesh(panes);
}

// Seen from above, the water behind a moving hull: no foam at strength 0, some at a little, more at
// full; on low never any.
TEST_F(GlDevice, FoamBehindAHullGrowsWithItsStrengthOnHighOnly) {
    ViewParams v = camera();
    v.view = glm::lookAtLH(glm::vec3(0, 120, 0), glm::vec3(0), glm::vec3(0, 0, 1));
    v.projection = glm::perspectiveLH(glm::radians(60.0f), float(kWidth) / float(kHeight), 1.0f, 400.0f);
    v.light.direction = glm::normalize(glm::vec3(0.9f, -0.4f, 0.1f));  // its glint out of the picture
    auto seaWith = [&](float strength, RenderQuality quality) {
        v.quality = quality;
        SeaParams sea;
        sea.time = 2.0f;
        sea.waveHeight = 0.0f;
        sea.wakeCount = 1;
        sea.wakes[0].position = {0, 40};
        sea.wakes[0].forward = {0, 1};
        sea.wakes[0].strength = strength;
        return render(v, [&] { device().drawSea(sea); });
    };
    auto brightness = [](glm::u8vec4 p) { return int(p.r) + p.g + p.b; };
    const Image calm = seaWith(0.0f, RenderQuality::Low);
    int brightest = 0;
    for (int y = 0; y < calm.height; ++y)
        for (int x = 0; x < calm.width; ++x) brightest = std::max(brightest, brightness(calm.at(x, y)));
    // Foam: clearly lighter than any plain water.
    auto whiteAt = [&](float strength, RenderQuality quality) {
        const Image img = seaWith(strength, quality);
        int white = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) white += brightness(img.at(x, y)) > brightest + 90;
        return white;
    };
    EXPECT_EQ(whiteAt(0.0f, RenderQuality::High), 0);
    const int some = whiteAt(0.3f, RenderQuality::High), full = whiteAt(1.0f, RenderQuality::High);
    EXPECT_GT(some, 50);
    EXPECT_GT(full, some * 3 / 2);
    EXPECT_EQ(whiteAt(1.0f, RenderQuality::Low), 0);
}

// Seen from above: a quay wall's band of foam lies along its outline, outside it only, and a hull
// at rest keeps a thin band at its waterline; on low neither.
TEST_F(GlDevice, QuayAndRestingHullFoamOnHighOnly) {
    ViewParams v = camera();
    v.view = glm::lookAtLH(glm::vec3(0, 120, 0), glm::vec3(0), glm::vec3(0, 0, 1));
    v.projection = glm::perspectiveLH(glm::radians(60.0f), float(kWidth) / float(kHeight), 1.0f, 400.0f);
    v.light.direction = glm::normalize(glm::vec3(0.9f, -0.4f, 0.1f));
    auto brightness = [](glm::u8vec4 p) { return int(p.r) + p.g + p.b; };
    auto render = [&](RenderQuality quality, bool shore, float rest) {
        v.quality = quality;
        SeaParams sea;
        sea.time = 2.0f;
        sea.waveHeight = 0.0f;
        if (shore) {
            sea.shoreCount = 1;
            sea.shores[0].position = {-40, 0};
            sea.shores[0].size = {20, 60};
            sea.shores[0].width = 3.0f;
            sea.shores[0].strength = 0.9f;
        }
        if (rest > 0) {
            sea.wakeCount = 1;
            sea.wakes[0].position = {40, 0};
            sea.wakes[0].rest = rest;
        }
        return this->render(v, [&] { device().drawSea(sea); });
    };
    const Image calm = render(RenderQuality::High, false, 0);
    int brightest = 0;
    for (int y = 0; y < calm.height; ++y)
        for (int x = 0; x < calm.width; ++x) brightest = std::max(brightest, brightness(calm.at(x, y)));
    // White pixels in the left half of the picture (world x < 0) or the right.
    auto white = [&](const Image& img, bool rightHalf) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = rightHalf ? img.width / 2 : 0; x < (rightHalf ? img.width : img.width / 2); ++x)
                n += brightness(img.at(x, y)) > brightest + 60;
        return n;
    };
    const Image high = render(RenderQuality::High, true, 0.6f);
    EXPECT_GT(white(high, false), 40) << "along the wall";
    EXPECT_GT(white(high, true), 20) << "along the resting hull";
    // Inside the wall's rectangle (where the quay itself would stand) the water is plain.
    const glm::vec4 c = v.projection * v.view * glm::vec4(-40, 0, 0, 1);
    const glm::ivec2 middle((c.x / c.w * 0.5f + 0.5f) * float(high.width),
                            (0.5f - c.y / c.w * 0.5f) * float(high.height));
    EXPECT_LE(brightness(high.at(middle.x, middle.y)), brightest) << show(high.at(middle.x, middle.y));
    const Image low = render(RenderQuality::Low, true, 0.6f);
    EXPECT_EQ(white(low, true) + white(low, false), 0);
}

// The grade on high: a warm tint warms the picture and the lowered black deepens a dark grey by
// more of itself than a light one; low draws none.
TEST_F(GlDevice, TheGradeWarmsAndDeepensDarksOnHighOnly) {
    ViewParams v = camera();
    v.light.color = {1, 1, 1};  // no cast from the sun here
    auto centre = [&](glm::vec4 clear, RenderQuality quality, GradeParams grade) {
        v.clearColor = clear;
        v.quality = quality;
        v.grade = grade;
        const Image img = render(v, [] {});
        return img.at(img.width / 2, img.height / 2);
    };
    const glm::vec4 grey{0.6f, 0.6f, 0.6f, 1}, dark{0.2f, 0.2f, 0.2f, 1};
    const glm::u8vec4 noon = centre(grey, RenderQuality::High, {});
    const glm::u8vec4 dawn = centre(grey, RenderQuality::High, {{1.0f, 0.9f, 0.78f}, 0.0f});
    EXPECT_NEAR(noon.r, noon.b, 2) << show(noon);
    EXPECT_GT(int(dawn.r), int(dawn.b) + 20) << show(dawn);
    const GradeParams contrast{glm::vec3(1.0f), 0.05f};
    const float lightKept = float(centre(grey, RenderQuality::High, contrast).g) / float(noon.g);
    const float darkKept =
        float(centre(dark, RenderQuality::High, contrast).g) / float(centre(dark, RenderQuality::High, {}).g);
    EXPECT_LT(darkKept + 0.08f, lightKept) << "dark " << darkKept << ", light " << lightKept;
    EXPECT_TRUE(near(centre(dark, RenderQuality::Low, contrast), dark, 1)) << "low: as cleared";
}

// On high the window's picture darkens toward its corners and takes on the sun's color a little;
// on low it is the clear color everywhere.
TEST_F(GlDevice, OnHighTheWindowGetsAVignetteAndTheSunsCast) {
    ViewParams v = camera();
    v.clearColor = {0.6f, 0.6f, 0.6f, 1.0f};
    v.light.color = {1.0f, 0.6f, 0.3f};  // a low evening sun
    v.quality = RenderQuality::Low;
    const Image low = render(v, [] {});
    EXPECT_EQ(low.at(1, 1), low.at(low.width / 2, low.height / 2));
    v.quality = RenderQuality::High;
    const Image high = render(v, [] {});
    const glm::u8vec4 centre = high.at(high.width / 2, high.height / 2), corner = high.at(1, 1);
    EXPECT_LT(int(corner.r) + 25, int(centre.r)) << show(corner) << " vs " << show(centre);
    EXPECT_GT(int(centre.r), int(centre.b) + 10) << "warm like the sun: " << show(centre);
    EXPECT_LE(int(centre.r), int(low.at(low.width / 2, low.height / 2).r) + 1) << "it only takes light away";
}

TEST_F(GlDevice, RenderTargetHasTheAskedSizeRgb565AndResolvesIntoItsTexture) {
    const uint32_t box = device().uploadMesh(MeshFactory::box());
    const uint32_t target = device().createRenderTarget(200, 100);
    const uint32_t other = device().createRenderTarget(64, 32);
    const RenderTargetInfo info = device().renderTargetInfo(target);
    EXPECT_EQ(info.width, 200);
    EXPECT_EQ(info.height, 100);
    EXPECT_EQ(info.colorFormat, ColorFormat::Rgb565);
    EXPECT_EQ(info.redBits, 5);
    EXPECT_EQ(info.greenBits, 6);
    EXPECT_EQ(info.blueBits, 5);
    EXPECT_EQ(info.depthBits, 16);
    EXPECT_GE(info.samples, 2) << "multisampled (the driver may round up)";
    EXPECT_EQ(device().renderTargetInfo(other).width, 64);
    EXPECT_NE(device().targetTexture(target), 0u);
    EXPECT_NE(device().targetTexture(target), device().targetTexture(other));

    ViewParams v = camera(target, 2.0f);
    v.clearColor = kGreen;
    const Image img = render(
        v,
        [&] {
            device().draw({box, -1, glm::mat4(1), {1, 0, 0, 1}});
        },
        target);
    ASSERT_EQ(img.width, 200);
    ASSERT_EQ(img.height, 100);
    EXPECT_TRUE(reddish(img.at(100, 50))) << show(img.at(100, 50));
    EXPECT_TRUE(near(img.at(1, 1), kGreen, 16)) << show(img.at(1, 1));

    // A plain texture is a texture of its own, not one of the targets'.
    const uint32_t texture = device().uploadTexture(Image(4, 4));
    EXPECT_NE(texture, device().targetTexture(target));
    EXPECT_EQ(device().stats().textures, 1u);
    device().releaseTexture(texture);

    device().releaseRenderTarget(target);
    device().releaseRenderTarget(other);
    device().releaseMesh(box);
    EXPECT_EQ(device().stats().renderTargets, 0u);
}

TEST_F(GlDevice, TooLargeTargetsAreRefusedWithTheLimit) {
    try {
        device().createRenderTarget(1 << 20, 16);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("is outside 1.."), std::string::npos) << e.what();
    }
}

TEST_F(GlDevice, ReportsTheDialectItCompiledFor) {
    const std::string version = device_->glslVersion();
    EXPECT_EQ(version, window_->glslVersion());
    EXPECT_EQ(device_->isGles(), window_->isGles());
    EXPECT_EQ(version == "#version 300 es", window_->isGles());
}

// A hidden window of its own and a device on it; empty when both opened, else why not.
std::string openOwnWindow(SdlGlWindow::Options options, std::unique_ptr<SdlGlWindow>& window,
                          std::unique_ptr<GlRenderDevice>& device) {
    options.hidden = true;
    try {
        window = std::make_unique<SdlGlWindow>(options);
        device = std::make_unique<GlRenderDevice>();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(GlDesktopFallback, DrawsTheSameWithTheDesktopDialect) {
    std::unique_ptr<SdlGlWindow> window;
    std::unique_ptr<GlRenderDevice> device;
    SdlGlWindow::Options options;
    options.width = 64;
    options.height = 64;
    options.desktopGlOnly = true;
    if (const std::string why = openOwnWindow(options, window, device); !why.empty())
        GTEST_SKIP() << "no desktop GL 3.3 context: " << why;
    EXPECT_FALSE(window->isGles());
    EXPECT_STREQ(device->glslVersion(), "#version 330 core");
    const uint32_t box = device->uploadMesh(MeshFactory::box());
    const glm::ivec2 size = window->drawableSize();
    device->beginFrame(size.x, size.y);
    ViewParams v;
    v.view = glm::lookAtLH(glm::vec3(0, 0, -5), glm::vec3(0), glm::vec3(0, 1, 0));
    v.projection = glm::perspectiveLH(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    device->beginView(v);
    device->drawSky(SkyParams{});
    SeaParams sea;
    sea.level = -3.0f;  // below the box
    device->drawSea(sea);
    device->draw({box, -1, glm::mat4(1), {1, 0, 0, 1}});
    device->endView();
    device->endFrame();
    const Image img = device->readPixels();
    EXPECT_TRUE(reddish(img.at(img.width / 2, img.height / 2))) << show(img.at(img.width / 2, img.height / 2));
}

// A window made without a depth buffer of its own (a large one whose 3D starts scaled): its 3D goes
// through the off-screen one at every scale, so what stands nearer still hides what is drawn after it.
TEST(GlLargeWindow, NearThingsHideFarOnesAtEveryScaleWithoutTheWindowsOwnDepth) {
    std::unique_ptr<SdlGlWindow> window;
    std::unique_ptr<GlRenderDevice> device;
    SdlGlWindow::Options options;
    options.width = 2000;
    options.height = 1100;
    options.highDpi = false;
    options.vsync = false;
    options.depth = false;
    if (const std::string why = openOwnWindow(options, window, device); !why.empty())
        GTEST_SKIP() << "no GL display: " << why;
    EXPECT_TRUE(device->fullScaleIsCopied());
    const uint32_t box = device->uploadMesh(MeshFactory::box());
    const glm::mat4 nearBox = glm::translate(glm::mat4(1), glm::vec3(0, 0, -1.5f));
    const glm::mat4 farBox = glm::translate(glm::mat4(1), glm::vec3(0, 0, 2)) * glm::scale(glm::mat4(1), glm::vec3(4));
    const glm::ivec2 size = window->drawableSize();
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        device->setWindowScale(scale);
        device->beginFrame(size.x, size.y);
        ViewParams v;
        v.view = glm::lookAtLH(glm::vec3(0, 0, -5), glm::vec3(0), glm::vec3(0, 1, 0));
        v.projection = glm::perspectiveLH(glm::radians(60.0f), float(size.x) / float(size.y), 0.1f, 100.0f);
        v.clearColor = kBlue;
        device->beginView(v);
        device->draw({box, -1, nearBox, {1, 0, 0, 1}});
        device->draw({box, -1, farBox, {0, 1, 0, 1}});
        device->endView();
        device->endFrame();
        const Image img = device->readPixels();
        ASSERT_EQ(img.width, size.x);
        EXPECT_TRUE(reddish(img.at(img.width / 2, img.height / 2))) << show(img.at(img.width / 2, img.height / 2));
        const glm::u8vec4 beside = img.at(img.width / 2, img.height / 2 + img.height / 5);
        EXPECT_TRUE(beside.g > 120 && beside.r < 100 && beside.b < 100) << "the far box: " << show(beside);
    }
    device->releaseMesh(box);
}

}  // namespace
}  // namespace skipper
