// The reduced-resolution camera image: the density rule, rounding of its size, its format, the
// scale change and the instance accessor.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "game/presentation/CanvasCamera.h"
#include "support/World.h"

using namespace skipper;
using Packages::Tools::CanvasCamera;

namespace {

struct CornerView {
    Handle<Camera> a, b;
    Handle<RawImage> picture;
    Handle<CanvasCamera> canvasCamera;

    // Both cameras are created whatever the count; it decides how many are connected: 0 for
    // neither, 1 for a alone, 2 for both. The scale and the connections are set inside the batch,
    // and the image exists once the batch ends, so tests can read it without running a frame.
    explicit CornerView(int cameras = 2, float scale = 0.5f) {
        Engine::beginBatch();
        a = SceneObject::create("OverviewA")->addComponent<Camera>();
        b = SceneObject::create("OverviewB")->addComponent<Camera>();
        auto canvas = SceneObject::create("Canvas");
        canvas->addComponent<Canvas>();
        auto corner = SceneObject::create("CornerView", canvas);
        picture = corner->addComponent<RawImage>();
        canvasCamera = corner->addComponent<CanvasCamera>();
        canvasCamera->scale = scale;
        if (cameras > 0) canvasCamera->connectedCameras.push_back(a);
        if (cameras > 1) canvasCamera->connectedCameras.push_back(b);
        Engine::endBatch();
    }
    // A caller that needs an image beyond a scale change must copy the pointer, as the SetScale
    // test does.
    const std::shared_ptr<RenderTarget>& image() const { return canvasCamera->image(); }
};

}  // namespace

TEST(CanvasCamera, ImageSizeFollowsTheScreenTheDensityAndRoundsHalvesToEven) {
    struct Case {
        int w, h;
        float dpi, scale;
        int imageW, imageH;
        float scaleAfter;
    };
    // The scale used is the smaller of the one set and 300 / dpi, and a density of 0 sets no
    // limit. At 800 dpi, 300 / 800 = 0.375 gives 1920 * 0.375 = 720 by 1080 * 0.375 = 405. The
    // lowered scale is also what GetScale reports afterwards.
    const Case cases[] = {
        {1920, 1080, 440, 0.5f, 960, 540, 0.5f},    // 300 / 440 is not below a half
        {1920, 1080, 800, 0.5f, 720, 405, 0.375f},  // 300 / 800 is
        {1920, 1080, 0, 0.5f, 960, 540, 0.5f},      // no density reported
        {1281, 721, 160, 0.5f, 640, 360, 0.5f},     // 640.5 and 360.5 go down to even
        {1283, 723, 160, 0.5f, 642, 362, 0.5f},     // 641.5 and 361.5 go up to even
        {2400, 1080, 600, 1.0f, 1200, 540, 0.5f},   // a phone: the density halves a full-size image
    };
    for (const Case& c : cases) {
        test::World world;
        // The screen is set before the view is built, because the image takes its size from it
        // then.
        Screen::set(c.w, c.h, c.dpi);
        CornerView view(2, c.scale);
        ASSERT_TRUE(view.image()) << c.w << "x" << c.h << " at " << c.dpi;
        EXPECT_EQ(view.image()->width(), c.imageW) << c.w << "x" << c.h << " at " << c.dpi;
        EXPECT_EQ(view.image()->height(), c.imageH) << c.w << "x" << c.h << " at " << c.dpi;
        EXPECT_FLOAT_EQ(view.canvasCamera->GetScale(), c.scaleAfter);
    }
}

TEST(CanvasCamera, ConnectedCamerasDrawIntoTheImageTheRawImageShows) {
    test::World world;
    CornerView view;
    EXPECT_EQ(view.a->targetTexture, view.image());
    EXPECT_EQ(view.b->targetTexture, view.image());
    EXPECT_EQ(view.picture->texture, view.image()->texture());
    const RenderTargetInfo info = view.image()->info();
    EXPECT_EQ(info.colorFormat, ColorFormat::Rgb565);
    EXPECT_EQ(info.depthBits, 16);
    // The image is multisampled, but the exact sample count is left open.
    EXPECT_GE(info.samples, 2);
    world.step();
    EXPECT_TRUE(view.image()->isCreated());
}

TEST(CanvasCamera, SetScaleReleasesTheOldImageAndGivesEveryoneTheNewOne) {
    test::World world;
    Screen::set(1280, 720, 0);
    CornerView view;
    world.step();
    // This copy keeps the old target alive after the switch, so the check below sees an explicit
    // release and not merely the last owner letting go.
    const std::shared_ptr<RenderTarget> old = view.image();
    ASSERT_EQ(old->width(), 640);
    // With a density of 0 nothing limits the scale, so 1 gives the full 1280 x 720. The cameras
    // and the picture must have the new image as soon as the call returns, with no frame in
    // between.
    view.canvasCamera->SetScale(1);
    EXPECT_FALSE(old->isCreated());
    ASSERT_NE(view.image(), old);
    EXPECT_EQ(view.image()->width(), 1280);
    EXPECT_EQ(view.image()->height(), 720);
    EXPECT_EQ(view.a->targetTexture, view.image());
    EXPECT_EQ(view.b->targetTexture, view.image());
    EXPECT_EQ(view.picture->texture, view.image()->texture());
    EXPECT_FLOAT_EQ(view.canvasCamera->GetScale(), 1);
}

TEST(CanvasCamera, WithoutCamerasTheRawImageStillShowsAnImage) {
    test::World world;
    CornerView view(0);
    ASSERT_TRUE(view.image());
    EXPECT_EQ(view.picture->texture, view.image()->texture());
    // An unconnected camera is left without a target.
    EXPECT_EQ(view.a->targetTexture, nullptr);
    world.step();
    EXPECT_EQ(world.countLevel(LogLevel::Error), 0);
}

TEST(CanvasCamera, InstanceIsTheCachedOneOrTheFirstFoundAndNeverMadeUp) {
    test::World world;
    EXPECT_FALSE(CanvasCamera::Instance());
    {
        CornerView first;
        CornerView second;
        // With two candidates alive, the one created first is returned.
        EXPECT_EQ(CanvasCamera::Instance(), first.canvasCamera);
        SceneObject::destroy(first.canvasCamera->object());
        // The frame after destroy lets the removal take effect. The instance cached by the call
        // above is then gone, and the next call has to search again and find the second.
        world.step();
        EXPECT_EQ(CanvasCamera::Instance(), second.canvasCamera);
        SceneObject::destroy(second.canvasCamera->object());
        world.step();
    }
    EXPECT_FALSE(CanvasCamera::Instance());
    // Confirms that the calls which found nothing didn't create a component as a side effect.
    EXPECT_TRUE(Scene::findObjectsOfType<CanvasCamera>().empty());
}
