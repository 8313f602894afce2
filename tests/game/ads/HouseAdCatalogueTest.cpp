// The game's house adverts as a player meets them through the ad controller, and a picture for
// every card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdFixture.h"
#include "engine/core/Screen.h"
#include "engine/render/PictureLibrary.h"
#include "engine/services/HouseAds.h"
#include "game/ads/AdvertPictures.h"
#include "support/Tap.h"

using namespace skipper;
using namespace Packages::Advertisements;
using AdsTest::AdFixture;
using AdsTest::kDt;

// The controller's interstitial covers the screen and goes by itself when its countdown ends; its
// rewarded video stays until it is closed and rewards only one watched to the end.
TEST(HouseAdCatalogue, TheControllersVideosPlayAsHouseAdverts) {
    struct Case {
        const char* what;
        bool rewarded;
        float watch;  // seconds on the screen before looking (and, rewarded, pressing its close button)
        bool covering;
        std::vector<ShowResult> heard;
    };
    const float inter = HouseAdCatalogue::kInterstitialSeconds, reward = HouseAdCatalogue::kRewardedSeconds;
    const std::vector<Case> cases = {
        {"an interstitial just before its end", false, inter - 0.2f, true, {}},
        {"an interstitial past its end", false, inter + 0.2f, false, {ShowResult::Finished}},
        {"a rewarded video closed early", true, 3, true, {ShowResult::Skipped}},
        {"a rewarded video just before its end", true, reward - 0.2f, true, {ShowResult::Skipped}},
        {"a rewarded video watched to its end", true, reward + 0.2f, true, {ShowResult::Finished}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdFixture f("house");
        f.makeAds(100000);
        const std::string placement = c.rewarded ? AdController::RewardedVideoAd() : AdController::VideoAd();
        for (int i = 0; i < 600 && !AdsSdk::isReady(placement); ++i) f.world.step(1, kDt);
        ASSERT_TRUE(AdsSdk::isReady(placement));

        std::vector<ShowResult> heard;
        auto hear = [&](ShowResult r) { heard.push_back(r); };
        if (c.rewarded)
            AdController::ShowRewardedAd(hear);
        else
            AdsSdk::show(AdsSdk::getPlacementContent(placement), {hear, [] {}});
        f.world.stepSeconds(c.watch, kDt);
        EXPECT_EQ(Engine::gameSuspended(), c.covering);
        if (c.rewarded) {
            test::clickGui(f.world, HouseAds::closeButtonRect(Screen::width(), Screen::height()), kDt);
            f.world.step(1, kDt);
            EXPECT_FALSE(Engine::gameSuspended()) << "closed";
        }
        EXPECT_EQ(heard, c.heard);
    }
}

TEST(HouseAdCatalogue, EveryCardHasALineAndAPictureOfTheAdvertSize) {
    HouseAdCatalogue::install();
    ASSERT_FALSE(HouseAds::adverts().empty());
    for (const HouseAds::Advert& advert : HouseAds::adverts()) {
        SCOPED_TRACE(advert.picture.name);
        EXPECT_FALSE(advert.line.empty());
        const PictureLibrary::Art* art = PictureLibrary::find(advert.picture.name);
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->image.width, AdvertPictures::kWidth);
        EXPECT_EQ(art->image.height, AdvertPictures::kHeight);
    }
}
