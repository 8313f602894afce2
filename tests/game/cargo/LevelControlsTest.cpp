// The level interface the cargo adds, in the level scene: the ramp lock shown on both ramp buttons,
// the ramp hint, the car controls driving the car through touches, the continue buttons (the free
// one through a rewarded video).
#include "HarbourFixture.h"

#include <filesystem>

#include "engine/scenefile/SceneFile.h"
#include "engine/services/AdsSdk.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/vehicle/VehicleInput.h"
#include "game/cargo/CarSteering.h"
#include "game/cargo/RampHint.h"

using namespace cargo_test;
using skipper::UiImage;

namespace {
// Looks the shade up again at each call, so the checks read its present state. The button must be
// in the scene, as the result is used unchecked.
skipper::Handle<UiImage> shadeOf(const std::string& button) {
    return skipper::Scene::find(button)->findChild(SceneNames::kRampLockShade)->getComponent<UiImage>();
}
}  // namespace

TEST_F(Harbour, BothRampButtonsShowTheSharedLockRunningOut) {
    start(1);
    EXPECT_FALSE(shadeOf(SceneNames::kRampFrontButton)->enabled());
    // Only the front ramp is pressed, yet both shades are checked, because one timer locks both
    // ramps.
    tap(SceneNames::kRampFrontButton);
    world.stepSeconds(1);
    for (const char* b : {SceneNames::kRampFrontButton, SceneNames::kRampBackButton}) {
        SCOPED_TRACE(b);
        EXPECT_TRUE(shadeOf(b)->enabled());
        // The shade shows the share of five seconds still to run: after one second about 4 / 5 =
        // 0.8, hence the lower bound of 0.7 on the next line.
        EXPECT_NEAR(shadeOf(b)->fillAmount, ship->TimerBackRump / 5, 0.01);
        EXPECT_GT(shadeOf(b)->fillAmount, 0.7f);
    }
    tap(SceneNames::kRampBackButton);
    EXPECT_FALSE(ship->BackRumpIsUp) << "refused while shaded";
    // Together with the second waited above this makes 5.1 seconds, just past the end of the lock.
    world.stepSeconds(4.1f);
    EXPECT_FALSE(shadeOf(SceneNames::kRampBackButton)->enabled()) << "gone once a press is taken";
    tap(SceneNames::kRampBackButton);
    EXPECT_TRUE(ship->BackRumpIsUp);
}

// While unloading, the line stays the same whichever end leads and whether or not the ramp is
// down.
TEST(RampHint, SaysWhichRampTheBerthNeeds) {
    const struct {
        bool loading, bowFirst, down;
        const char* line;
    } cases[] = {
        {true, true, false, "Lower the BOW ramp"},      {true, true, true, "Bow ramp down: stop to dock"},
        {true, false, false, "Lower the STERN ramp"},   {true, false, true, "Stern ramp down: stop to dock"},
        {false, true, false, "Stop alongside to dock"}, {false, false, true, "Stop alongside to dock"},
    };
    // Compares the characters, since equal texts need not share an address.
    for (auto c : cases) EXPECT_STREQ(RampHint::Line(c.loading, c.bowFirst, c.down), c.line);
}

TEST_F(Harbour, TheAccuracyPanelTellsTheRampTheApproachingEndNeeds) {
    start(3);
    // The stern faces the quay at 12 metres, so the hint must follow the approaching end and not
    // name the bow by default.
    placeOff(3, 12, false);
    world.stepSeconds(0.5f);
    ASSERT_TRUE(skipper::Scene::find(SceneNames::kAccuracyPanel));
    auto hint = skipper::Scene::find(SceneNames::kRampHintText)->getComponent<skipper::Text>();
    EXPECT_EQ(hint->text, "Lower the STERN ramp");
    tap(SceneNames::kRampBackButton);
    EXPECT_EQ(hint->text, "Stern ramp down: stop to dock");
}

TEST_F(Harbour, CarControlsDriveOnlyWhileACarIsDriven) {
    start(2);
    auto gas = skipper::Scene::find(SceneNames::kCarGas);
    auto wheel = skipper::Scene::find(SceneNames::kCarWheel);
    EXPECT_FALSE(gas->getComponent<UiImage>()->enabled());
    // The label is a component of a child object, so switching off the pedal's image alone would
    // leave its text on the screen.
    EXPECT_FALSE(gas->findChild("Label")->getComponent<skipper::Text>()->enabled()) << "the label hides with it";
    tap(SceneNames::kCarGas);
    EXPECT_EQ(skipper::VehicleInput::throttle(), 0) << "hidden pedals do nothing";

    placeOff(2, 12);
    // The bow ramp, because placeOff and creepIn both bring the ferry in bow first unless told
    // otherwise.
    tap(SceneNames::kRampFrontButton);
    world.stepSeconds(5);
    // Asserted, since without docking no car is driven and the steps below would have nothing to
    // act on.
    ASSERT_TRUE(creepIn(2));
    world.step();
    EXPECT_TRUE(gas->getComponent<UiImage>()->enabled());
    EXPECT_FALSE(skipper::Scene::find(SceneNames::kWheelController)) << "the ferry's wheel makes way";

    // A finger on the wheel's right half steers right, and the picture turns clockwise with it.
    skipper::Rect r = wheel->getComponent<skipper::RectTransform>()->screenRect();
    const glm::vec2 c = skipper::test::centreOf(*wheel);
    // A quarter of the width from the centre is half the way to the rim, which gives a steering of
    // 0.5 and a picture turned by 45 degrees. Clockwise is negative.
    world.input().touchDown(3, c + glm::vec2(r.width * 0.25f, 0));
    world.step();
    EXPECT_NEAR(skipper::VehicleInput::steering(), 0.5f, 0.05f);
    EXPECT_NEAR(wheel->getComponent<skipper::RectTransform>()->rotation, -45, 3);
    // At 0.6 of the width the finger is beyond the rim, which lies at 0.5. The wheel must keep
    // following it and stop at full lock: -1.2 becomes -1.
    world.input().touchMove(3, c - glm::vec2(r.width * 0.6f, 0));
    world.step(2);
    EXPECT_EQ(skipper::VehicleInput::steering(), -1.0f);
    world.input().touchUp(3, c);
    world.step();
    // Letting go centres the steering and the picture within one frame, with no gradual return.
    EXPECT_EQ(skipper::VehicleInput::steering(), 0.0f);
    EXPECT_EQ(wheel->getComponent<skipper::RectTransform>()->rotation, 0);

    // W drives the car as well as the pedal.
    auto car = wc->NowCar->ThisCar;
    // The pedal is not touched here, so the speed can only come from the key.
    world.input().keyDown(skipper::Key::W);
    world.stepSeconds(1);
    EXPECT_GT(car->forwardSpeed(), 1);
    world.input().keyUp(skipper::Key::W);
    // Level 2 has a single car, so stowing it ends the driving and the pedals must hide again.
    ASSERT_TRUE(driveAboard());
    world.step();
    EXPECT_FALSE(gas->getComponent<UiImage>()->enabled());
    EXPECT_EQ(skipper::VehicleInput::throttle(), 0) << "the pedal let go when it went away";
}

TEST_F(Harbour, TheLosePopupsContinueButtonsResumeForAVideoWatchedToTheEndOrForAHundredCoins) {
    // The advertising singletons, as the loading scene leaves them; every video ends as chosen.
    skipper::SceneFile::addFile(std::filesystem::path(SKIPPER_SOURCE_DIR) / "scenes" / "ads" / "Adverts.json");
    // With this provider a video ends as skipped, so the free continue must leave both the popup
    // and the pause in place.
    skipper::AdsSdk::setProvider(skipper::AdsSdk::providerNamed("skip", 1));
    world.step();
    start(1, 130);
    world.press(SceneNames::kKeyLose);
    world.step();
    tap(SceneNames::kContinueButton);
    // Gives the video's result time to arrive and be acted on before the popup is checked.
    world.step(2);
    EXPECT_TRUE(skipper::Scene::find("PopupLose")) << "a skipped video grants nothing";
    EXPECT_EQ(skipper::Time::timeScale(), 0);

    skipper::AdsSdk::setProvider(skipper::AdsSdk::providerNamed("finish", 1));
    skipper::AdsSdk::initialize("3456789", false);
    for (bool paid : {false, true}) {
        SCOPED_TRACE(paid ? "paid" : "free");
        // Each way of continuing starts from a freshly loaded level with 130 coins, so the second
        // run does not inherit the balance or the popup of the first.
        start(1, 130);
        world.press(SceneNames::kKeyLose);
        world.step();
        ASSERT_TRUE(skipper::Scene::find("PopupLose"));
        EXPECT_EQ(skipper::Scene::find(SceneNames::kPaidContinueButton)
                      ->findChild("Label")
                      ->getComponent<skipper::Text>()
                      ->text,
                  "Continue: 100 coins");
        tap(paid ? SceneNames::kPaidContinueButton : SceneNames::kContinueButton);
        world.step(2);
        EXPECT_FALSE(skipper::Scene::find("PopupLose"));
        EXPECT_EQ(skipper::Time::timeScale(), 1);
        // Paid: 130 - 100 = 30. Watching the video leaves the 130 coins alone.
        EXPECT_EQ(skipper::PreferenceStore::getInt(ProgressKeys::kMoney), paid ? 30 : 130)
            << "before any car was driven the paid continue still takes its price";
        // Continuing with no car ever driven must not log an error either.
        EXPECT_EQ(world.countLevel(skipper::LogLevel::Error), 0);
    }
    // The provider is set for the whole program, so it is taken away again before other tests run.
    skipper::AdsSdk::setProvider(nullptr);
}
