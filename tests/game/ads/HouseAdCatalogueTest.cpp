// The game's house adverts: the controller's two placements, and a picture for every card.
#include <gtest/gtest.h>

#include "engine/render/PictureLibrary.h"
#include "engine/services/HouseAds.h"
#include "game/ads/AdController.h"
#include "game/ads/AdvertPictures.h"
#include "game/ads/HouseAdCatalogue.h"

using namespace skipper;
using namespace Packages::Advertisements;

TEST(HouseAdCatalogue, OffersTheControllersPlacementsAndEveryCardHasAPictureAndALine) {
    HouseAdCatalogue::install();
    ASSERT_EQ(HouseAds::placements().size(), 2u);
    EXPECT_EQ(HouseAds::placements()[0].id, AdController::VideoAd());
    EXPECT_FALSE(HouseAds::placements()[0].rewarded);
    EXPECT_EQ(HouseAds::placements()[1].id, AdController::RewardedVideoAd());
    EXPECT_TRUE(HouseAds::placements()[1].rewarded);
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
