/*
 * Checks the draw queue's sorting and a render device that records frames instead of showing them.
 * Draws go through nested brackets: beginFrame, beginView, the draws, endView, endFrame. The tests
 * then read back the recorded views, sorted items, counters and sizes. Meshes, render targets and
 * their ids outlive a frame, while the recorded views and draw counts start afresh with the next
 * one. Calls made out of order or with bad ids or sizes are expected to throw.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawQueue.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/NullRenderDevice.h"
#include "game/presentation/CarMesh.h"

namespace skipper {
namespace {

glm::mat4 at(float x, float y, float z) { return glm::translate(glm::mat4(1), glm::vec3(x, y, z)); }

// World z doubles as the item's identity: the tests read it back from model[3], the translation
// column of the matrix.
DrawItem item(uint32_t mesh, float z, int order = 0, bool transparent = false) {
    DrawItem d;
    d.mesh = mesh;
    d.model = at(0, 0, z);
    d.order = order;
    d.transparent = transparent;
    // The color's red channel tags the item so the order can be read back.
    d.color = glm::vec4(z, float(order), 0, 1);
    return d;
}

TEST(DrawQueue, OpaqueByOrderThenNearFirstThenTransparentByOrderThenFarFirst) {
    // Camera at z = -10 looking along +z: smaller world z is nearer.
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0, 0, -10), glm::vec3(0), glm::vec3(0, 1, 0));
    // Items go in shuffled so that submission order cannot pass for the sorted one. Order outranks
    // distance: the opaque item at z = 1 is the nearest of its group but has order 1, so it
    // follows the one at z = 9. Within transparent order 0 the farthest comes first: 7, 5, 3.
    DrawQueue q;
    q.add(item(1, 5, 0, true));
    q.add(item(1, 9, 0));
    q.add(item(1, 2, 0));
    q.add(item(1, 1, 1));
    q.add(item(1, 3, 0, true));
    q.add(item(1, 8, -1));
    q.add(item(1, 0, -1, true));
    q.add(item(1, 7, 0, true));
    q.sort(view);

    struct Expect {
        float z;
        int order;
        bool transparent;
    } expected[] = {
        {8, -1, false}, {2, 0, false}, {9, 0, false}, {1, 1, false},
        {0, -1, true},  {7, 0, true},  {5, 0, true},  {3, 0, true},
    };
    ASSERT_EQ(q.size(), std::size(expected));
    for (size_t i = 0; i < q.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(q.items()[i].model[3].z, expected[i].z);
        EXPECT_EQ(q.items()[i].order, expected[i].order);
        EXPECT_EQ(q.items()[i].transparent, expected[i].transparent);
    }
    // The four opaque items fill slots 0 to 3, so the transparent part starts at index 4.
    EXPECT_EQ(q.firstTransparent(), 4u);
}

TEST(DrawQueue, DistanceIsAlongTheCameraAxisAndTiesKeepSubmissionOrder) {
    // Camera looking along +x from the origin: z does not matter, x does.
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
    DrawQueue q;
    for (int i = 0; i < 3; ++i) {
        DrawItem d;
        // All three lie 5 units along the view axis and differ only in z, so they tie and only a
        // stable sort keeps them in order.
        d.model = at(5, 0, float(i) * 10);
        d.color = glm::vec4(float(i), 0, 0, 1);
        q.add(d);
    }
    DrawItem nearest;
    // Straight-line distance would put this item last, about 51 units away against at most 21 for
    // the others. Along the camera axis it is just 1 unit away, so it has to come first.
    nearest.model = at(1, 0, 50);
    q.add(nearest);
    q.sort(view);
    EXPECT_EQ(q.items()[0].model[3].x, 1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(q.items()[size_t(i) + 1].color.r, float(i));
}

class NullDevice : public ::testing::Test {
protected:
    // Declared ahead of the mesh ids because members are initialized in order and the uploads
    // below need the device. Each test therefore starts with two meshes already uploaded.
    NullRenderDevice device;
    uint32_t box = device.uploadMesh(MeshFactory::box());
    uint32_t car = device.uploadMesh(CarMesh::build(CarStyle::Suv, glm::vec4(1)));

    // The callback has to end each view it begins, since endFrame() refuses to run while one is
    // open.
    void frame(const std::function<void()>& views, int w = 640, int h = 360) {
        device.beginFrame(w, h);
        views();
        device.endFrame();
    }
};

TEST_F(NullDevice, RecordsViewsItemsInDrawingOrderAndCounts) {
    const uint32_t target = device.createRenderTarget(256, 128);
    frame([&] {
        ViewParams main;
        main.view = glm::lookAtLH(glm::vec3(0, 0, -10), glm::vec3(0), glm::vec3(0, 1, 0));
        // The viewport is given in fractions of the target: on 640x360 it becomes x 320, y 0, 320
        // wide and 180 high.
        main.viewport = {0.5f, 0.0f, 0.5f, 0.5f};
        device.beginView(main);
        device.drawSky(SkyParams{});
        device.drawSea(SeaParams{});
        device.draw(item(box, 4, 0, true));
        device.draw(item(car, 6));
        // This names one sub-mesh, whereas item() leaves the field at its default and draws the
        // whole mesh. The item is not flagged transparent, so it sorts with the opaque ones
        // despite being glass.
        device.draw(DrawItem{car, CarMesh::Glass, at(0, 0, 1)});
        device.endView();
        ViewParams mirror;
        mirror.target = target;
        device.beginView(mirror);
        device.draw(item(box, 1));
        device.endView();
    });

    const auto& f = device.lastFrame();
    EXPECT_EQ(f.drawableSize, glm::ivec2(640, 360));
    ASSERT_EQ(f.views.size(), 2u);
    const auto& main = f.views[0];
    EXPECT_EQ(main.targetSize, glm::ivec2(640, 360));
    EXPECT_EQ(main.pixelViewport, glm::ivec4(320, 0, 320, 180));
    EXPECT_TRUE(main.sky);
    EXPECT_TRUE(main.sea);
    ASSERT_EQ(main.items.size(), 3u);
    // The opaque items come nearest first, z = 1 then 6, and the transparent box at z = 4 follows
    // although it was submitted first.
    EXPECT_EQ(main.items[0].model[3].z, 1.0f);
    EXPECT_EQ(main.items[1].model[3].z, 6.0f);
    EXPECT_TRUE(main.items[2].transparent);
    EXPECT_EQ(f.views[1].targetSize, glm::ivec2(256, 128));
    EXPECT_FALSE(f.views[1].sky);

    const MeshData suv = CarMesh::build(CarStyle::Suv, glm::vec4(1));
    const RenderStats s = device.stats();
    EXPECT_EQ(s.frame, 1u);
    EXPECT_EQ(s.views, 2u);
    // Three items in the main view and one in the mirror; sky and sea have counters of their own.
    EXPECT_EQ(s.drawCalls, 4u);
    EXPECT_EQ(s.skyDraws, 1u);
    EXPECT_EQ(s.seaDraws, 1u);
    // Two boxes of 12 triangles, the whole car once, and its glass a second time as a separate
    // draw.
    EXPECT_EQ(s.triangles, 2 * 12 + suv.triangleCount() + suv.subMesh(CarMesh::Glass).indexCount / 3);
    EXPECT_EQ(s.meshes, 2u);
    EXPECT_EQ(s.renderTargets, 1u);

    // The next frame starts from nothing.
    frame([] {});
    EXPECT_TRUE(device.lastFrame().views.empty());
    EXPECT_EQ(device.stats().drawCalls, 0u);
    // The frame number keeps counting while the per-frame figures fall back to zero.
    EXPECT_EQ(device.stats().frame, 2u);
}

TEST_F(NullDevice, RenderTargetsKeepSizeFormatAndTheirOwnTexture) {
    const uint32_t a = device.createRenderTarget(320, 200);
    const uint32_t b = device.createRenderTarget(64, 64);
    const RenderTargetInfo info = device.renderTargetInfo(a);
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 200);
    EXPECT_EQ(info.colorFormat, ColorFormat::Rgb565);
    EXPECT_EQ(info.depthBits, 16);
    EXPECT_EQ(info.samples, 2);
    EXPECT_NE(device.targetTexture(a), 0u);
    EXPECT_NE(device.targetTexture(a), device.targetTexture(b));

    device.releaseRenderTarget(a);
    EXPECT_THROW(device.renderTargetInfo(a), std::invalid_argument);
    // The creation record still lists the released target, while the stats count only the one that
    // is left.
    ASSERT_EQ(device.targetsCreated().size(), 2u);
    EXPECT_EQ(device.targetsCreated()[1].width, 64);
    EXPECT_EQ(device.stats().renderTargets, 1u);
}

TEST_F(NullDevice, ReadPixelsGivesTheTargetSizeInTheLastClearColor) {
    const uint32_t t = device.createRenderTarget(8, 4);
    frame([&] {
        ViewParams v;
        v.target = t;
        v.clearColor = {1.0f, 0.5f, 0.0f, 0.2f};
        device.beginView(v);
        device.endView();
    });
    const Image img = device.readPixels(t);
    EXPECT_EQ(img.width, 8);
    EXPECT_EQ(img.height, 4);
    // 0.5 * 255 is 127.5, which rounds up to 128. (7, 3) is the last pixel of the 8x4 image, so
    // the color has to fill all of it.
    EXPECT_EQ(img.at(7, 3), glm::u8vec4(255, 128, 0, 255)) << "alpha reads opaque";
    EXPECT_EQ(device.readPixels().width, 640);
}

// At a render scale the window's views get the scaled pixels (their rectangles too); targets
// keep their own size and the window still reads back whole.
TEST_F(NullDevice, AWindowScaleDrawsTheWindowsViewsAtTheScaledSize) {
    const uint32_t t = device.createRenderTarget(64, 32);
    device.setWindowScale(0.5f);
    frame(
        [&] {
            ViewParams right;
            right.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
            device.beginView(right);
            device.endView();
            ViewParams target;
            target.target = t;
            device.beginView(target);
            device.endView();
        },
        1281, 720);
    const auto& views = device.lastFrame().views;
    ASSERT_EQ(views.size(), 2u);
    // Half of 1281 is 640.5, which rounds to 641.
    EXPECT_EQ(views[0].targetSize, glm::ivec2(641, 360)) << "rounded to whole pixels";
    // The left edge, 320.5, rounds to 321 and the width is what remains up to 641. Rounding the
    // width separately to 321 would run one pixel past the edge.
    EXPECT_EQ(views[0].pixelViewport, glm::ivec4(321, 0, 320, 360));
    EXPECT_EQ(views[1].targetSize, glm::ivec2(64, 32));
    EXPECT_EQ(device.windowViewSize(), glm::ivec2(641, 360));
    EXPECT_EQ(device.readPixels().width, 1281) << "the window as shown";
    device.setWindowScale(1.0f);
    frame([] {}, 1281, 720);
    EXPECT_EQ(device.windowViewSize(), glm::ivec2(1281, 720));
}

TEST_F(NullDevice, IdsAreNeverReusedAndStaleOnesAreRefused) {
    const uint32_t before = box;
    device.releaseMesh(box);
    const uint32_t again = device.uploadMesh(MeshFactory::box());
    EXPECT_NE(again, before);
    EXPECT_FALSE(device.hasMesh(before));
    EXPECT_THROW(device.releaseMesh(before), std::invalid_argument);
    // A running total: the fixture's two uploads plus this one, not reduced by the release.
    EXPECT_EQ(device.meshesUploaded(), 3u);
}

TEST_F(NullDevice, MisuseIsRefusedSayingWhichCall) {
    const uint32_t target = device.createRenderTarget(16, 16);
    // These calls run before any frame has begun, which is what makes the draw calls misplaced and
    // leaves the window's size unknown. None of them may open a frame, or later cases would meet a
    // different state.
    struct Case {
        const char* expectText;
        std::function<void()> call;
    } cases[] = {
        {"beginView: called outside beginFrame", [&] { device.beginView({}); }},
        {"draw: called outside beginView", [&] { device.draw(item(car, 1)); }},
        {"drawSea: called outside", [&] { device.drawSea({}); }},
        {"endFrame: no frame is open", [&] { device.endFrame(); }},
        {"readPixels: the window's size is not known", [&] { device.readPixels(0); }},
        {"createRenderTarget: size 0x16", [&] { device.createRenderTarget(0, 16); }},
        {"createRenderTarget: size 16x100000", [&] { device.createRenderTarget(16, 100000); }},
        {"mesh 'box': index 5 is 9999",
         [&] {
             MeshData bad = MeshFactory::box();
             bad.indices[5] = 9999;
             device.uploadMesh(bad);
         }},
        {"no render target with id 77", [&] { device.targetTexture(77); }},
        {"setWindowScale: scale 0.1", [&] { device.setWindowScale(0.1f); }},
        {"setWindowScale: scale 1.5", [&] { device.setWindowScale(1.5f); }},
        {"setWindowScale: scale nan", [&] { device.setWindowScale(std::nanf("")); }},
        {"0 is the window", [&] { device.renderTargetInfo(0); }},
        {"releaseTexture: no texture with id 5", [&] { device.releaseTexture(5); }},
        {"image 2x2x4 holds 15 bytes, expected 16",
         [&] {
             // 2 * 2 pixels of 4 bytes make 16, so dropping one byte leaves the 15 the message
             // reports.
             Image img(2, 2);
             img.pixels.pop_back();
             device.uploadTexture(img);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectText);
        try {
            c.call();
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.expectText), std::string::npos) << e.what();
        }
    }

    // Inside a frame and a view.
    device.beginFrame(100, 100);
    // A refused call has to leave the state as it was: after all these throws, endView() and then
    // endFrame() must still succeed.
    ViewParams v;
    v.target = target;
    device.beginView(v);
    EXPECT_THROW(device.beginView(v), std::logic_error);
    EXPECT_THROW(device.draw(DrawItem{999}), std::invalid_argument);
    EXPECT_THROW(device.draw(DrawItem{car, 3}), std::invalid_argument) << "an SUV has sub-meshes 0..2";
    EXPECT_THROW(device.releaseRenderTarget(target), std::logic_error) << "drawn into right now";
    EXPECT_THROW(device.endFrame(), std::logic_error);
    EXPECT_THROW(device.readPixels(), std::logic_error);
    device.endView();
    // The view is closed but the frame is still open, so a second frame cannot begin.
    EXPECT_THROW(device.beginFrame(100, 100), std::logic_error);
    device.endFrame();

    ViewParams badView;
    // A viewport of zero width covers no pixels.
    badView.viewport = {0, 0, 0, 1};
    device.beginFrame(100, 100);
    EXPECT_THROW(device.beginView(badView), std::invalid_argument);
    // Resetting to the defaults leaves the unknown target as the only fault.
    badView = ViewParams{};
    badView.target = 555;
    EXPECT_THROW(device.beginView(badView), std::invalid_argument);
    // Closing the frame works only if neither refused beginView() left a view open.
    device.endFrame();
}

}  // namespace
}  // namespace skipper
