/*
 * Gives the house advert service its placements, each with an id, a rewarded flag and a length in
 * seconds, and its cards, each pairing a picture with a line of text.
 */
#include "game/ads/HouseAdCatalogue.h"

#include "engine/services/HouseAds.h"
#include "game/ads/AdController.h"

namespace Packages::Advertisements {

void HouseAdCatalogue::install() {
    // The picture names must match those AdvertPictures defines.
    skipper::HouseAds::setCatalogue(
        {
            {AdController::VideoAd(), false, kInterstitialSeconds},
            {AdController::RewardedVideoAd(), true, kRewardedSeconds},
        },
        {
            {{"advert_vessel_0"}, "The harbour ferry: nimble in a tight berth"},
            {{"advert_vessel_1"}, "The coaster: more cars, steadier in a swell"},
            {{"advert_vessel_2"}, "The flagship: full ahead in no time. In the shop now"},
        });
}

}  // namespace Packages::Advertisements
