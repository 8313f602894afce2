// The advertising test panel: its two buttons and the notification boxes that stack, renumber
// and fade on scaled time.
#include <gtest/gtest.h>

#include <vector>

#include "AdFixture.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Gui.h"
#include "game/ads/AdvertisementsNotification.h"
#include "game/ads/TemplateUsage.h"

using namespace skipper;
using namespace Packages::Advertisements;
using AdsTest::AdFixture;
using AdsTest::kDt;

namespace {

// Puts the test panel and a reward button on one object, presses the panel's GUI buttons with
// simulated mouse input and reads back the boxes drawn in the last frame. The panel's own
// notification list is checked beside the drawn boxes, because a new notification is in the list a
// frame before it is drawn. The provider is chosen by the constructor, so a derived fixture can
// run the same panel with videos that finish.
class TemplateUsageTest : public ::testing::Test {
protected:
    explicit TemplateUsageTest(const char* provider = "none") : f(provider) {}

    void SetUp() override {
        f.makeAds(100000);
        auto object = SceneObject::create("AdsPanel");
        button = object->addComponent<RewardButton>();
        button->onSuccess.addListener([this] { ++successes; });
        panel = object->addComponent<TemplateUsage>();
        panel->rewardButton = button;
        // Initialises the adverts, button and panel before a test clicks anything.
        f.world.step(1, kDt);
    }

    // GUI rectangles measure y from the top and the mouse from the bottom, so the centre is
    // flipped: for {20, 40, 145, 20} on a screen 720 high, the pointer goes to (92.5, 670). Press
    // and release each need a frame of their own, so one click costs two frames.
    void clickGui(const Rect& r) {
        f.world.input().mouseMove({r.x + r.width / 2, float(Screen::height()) - (r.y + r.height / 2)});
        f.world.input().mouseDown();
        f.world.step(1, kDt);
        f.world.input().mouseUp();
        f.world.step(1, kDt);
    }
    void pressShowAds() { clickGui({20, 40, 145, 20}); }

    // The notification boxes drawn this frame, top to bottom as drawn.
    std::vector<GuiDrawCommand> boxes() const {
        std::vector<GuiDrawCommand> out;
        // The x of 180 tells notification boxes from anything else the panel draws.
        for (const GuiDrawCommand& c : Gui::commands())
            if (c.kind == GuiDrawCommand::Kind::Box && c.rect.x == 180) out.push_back(c);
        return out;
    }
    std::vector<float> rows() const {
        std::vector<float> ys;
        for (const GuiDrawCommand& c : boxes()) ys.push_back(c.rect.y);
        return ys;
    }

    AdFixture f;
    Handle<RewardButton> button;
    Handle<TemplateUsage> panel;
    int successes = 0;
};

TEST_F(TemplateUsageTest, ShowAdsStacksANotificationEvenWithNoInterstitialDueAndTheRestMoveUpWhenOneExpires) {
    pressShowAds();
    pressShowAds();
    pressShowAds();
    f.world.step(1, kDt);  // a notification made in a GUI pass draws from the next one
    EXPECT_EQ(rows(), (std::vector<float>{10, 45, 80}));
    for (const GuiDrawCommand& c : boxes()) {
        EXPECT_EQ(c.text, "Simple ADS Viedo");
        EXPECT_EQ(c.rect.width, 160);
        EXPECT_EQ(c.rect.height, 25);
    }
    EXPECT_EQ(f.world.countLogged(AdsTest::kInterval), 0) << "none was due";

    // The first was made two frames before the second: step until it alone has gone.
    f.world.stepSeconds(10 - 5 * kDt, kDt);
    ASSERT_EQ(panel->notifications.size(), 2u);
    // The remaining boxes are drawn in their new rows one frame after the removal.
    f.world.step(1, kDt);
    EXPECT_EQ(rows(), (std::vector<float>{10, 45}));
}

TEST_F(TemplateUsageTest, NotificationsAgeOnScaledTimeAndFadeInTheirLastSecond) {
    pressShowAds();
    Time::setTimeScale(0);
    // Three times the lifetime in real seconds, so ageing on unscaled time would have removed it.
    f.world.stepSeconds(30, 0.1f);
    ASSERT_EQ(boxes().size(), 1u) << "a frozen level does not age it";
    EXPECT_EQ(boxes()[0].color.a, 1);

    Time::setTimeScale(1);
    // Half a second of life is left, so alpha is about 0.5; the tolerance takes up the frames
    // spent on the click.
    f.world.stepSeconds(9.5f, kDt);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NEAR(boxes()[0].color.a, 0.5f, 0.05f);
    EXPECT_NEAR(boxes()[0].backgroundColor.a, 0.5f, 0.05f);
    // Brings the age to about 10.1 seconds, just past the lifetime.
    f.world.stepSeconds(0.6f, kDt);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(panel->notifications.empty());
    EXPECT_FALSE(Scene::find("Notification"));
}

class TemplateUsageFinishing : public TemplateUsageTest {
protected:
    TemplateUsageFinishing() : TemplateUsageTest("finish") {}
};

TEST_F(TemplateUsageFinishing, ShowRewardedVideoAsksThroughTheRewardButtonAndMakesNoNotification) {
    clickGui({20, 70, 145, 20});
    f.world.step(2, kDt);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(panel->notifications.empty());
}

}  // namespace
