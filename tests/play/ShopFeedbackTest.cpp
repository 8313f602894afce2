// The shop tells a player what they are looking at and why a button did nothing: each vessel by
// name and what it is, what one more step of an upgrade gives, a price the coins do not cover in
// red, "Not enough coins" when such a purchase is tapped, and which vessel Play sails instead of
// one not yet bought.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/vocabulary/ProgressKeys.h"
#include "support/MenuWorld.h"

namespace {
class ShopFeedback : public skipper::test::MenuWorld {
protected:
    const skipper::Text& text(const std::string& name) {
        return *skipper::test::anyObject(name)->getComponent<skipper::Text>();
    }
    bool red(const skipper::Text& t) const { return t.color.r > 0.9f && t.color.g < 0.5f; }
    void nextVessel() {
        click("BtnNextVessel");
        world.stepSeconds(3);
    }
};
}  // namespace

TEST_F(ShopFeedback, NamesTheVesselsAndSaysWhyAPurchaseDidNotGoThrough) {
    click("BtnShop");
    world.stepSeconds(3);
    EXPECT_EQ(text("VesselLabel").text, "Coaster");
    EXPECT_NE(text("VesselInfo").text.find("30 m"), std::string::npos);
    EXPECT_EQ(skipper::Scene::find("UpgradeEngine")
                  ->findChild("Track")
                  ->findChild("Effect")
                  ->getComponent<skipper::Text>()
                  ->text,
              "+5 % thrust");

    nextVessel();
    EXPECT_EQ(text("VesselLabel").text, "Islander");
    click("BtnBuyVessel");  // 1500 of the 2000 starting coins
    EXPECT_EQ(skipper::PreferenceStore::getInt(ProgressKeys::kMoney), 500);

    nextVessel();
    EXPECT_EQ(text("VesselLabel").text, "Flagship");
    EXPECT_TRUE(red(text("PriceText"))) << "2000 with 500 coins reads red";
    EXPECT_NE(text("VesselInfo").text.find("Play sails the Islander"), std::string::npos);
    click("BtnBuyVessel");
    EXPECT_EQ(text("Notice").text, "Not enough coins");
    EXPECT_FALSE(skipper::PreferenceStore::hasKey(ProgressKeys::vesselBought(2)));
    world.stepSeconds(3);
    EXPECT_EQ(text("Notice").text, "") << "the notice goes again";

    // Back on a vessel the coins cover: its prices read as prices again.
    click("BtnPrevVessel");
    world.stepSeconds(3);
    EXPECT_FALSE(red(text("PriceText")));
}

// No advert service is running here, so no video is ever ready: the button looks as if waiting,
// and a tap says why nothing happens instead of doing nothing.
TEST_F(ShopFeedback, AVideoButtonWithNoVideoReadyWaitsAndSaysSo) {
    click("BtnShop");
    world.stepSeconds(1);
    auto button = skipper::test::anyObject("BtnFreeCoins")->getComponent<skipper::UiImage>();
    EXPECT_LT(button->color.a, 0.9f) << "dimmed while no video is ready";
    const int money = skipper::PreferenceStore::getInt(ProgressKeys::kMoney);
    click("BtnFreeCoins");
    EXPECT_EQ(text("Notice").text, "No video right now, try again in a moment");
    EXPECT_EQ(skipper::PreferenceStore::getInt(ProgressKeys::kMoney), money);
    world.stepSeconds(4);
    EXPECT_EQ(text("Notice").text, "");
}
