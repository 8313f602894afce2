#pragma once
// The pictures of the house adverts: each of the game's three vessels seen from the side, at sea,
// registered with the picture library as "advert_vessel_0" to "advert_vessel_2".
#include "engine/render/Image.h"

namespace Packages::Advertisements {

class AdvertPictures {
public:
    // Defines the advert cards' pictures ("advert_vessel_0" ...); part of the game's start-up list.
    static void definePictures();
    static constexpr int kWidth = 512, kHeight = 256;

    // 0: the harbour ferry, 1: the coaster (a deck more), 2: the flagship (longer, two funnels).
    static skipper::Image vessel(int index);
};

}  // namespace Packages::Advertisements
