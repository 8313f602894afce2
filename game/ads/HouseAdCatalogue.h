#pragma once
// What the offline house adverts show: the game's two placements and a few cards about its own
// vessels. Installed before the first frame; the placement ids are the controller's.
namespace Packages::Advertisements {

class HouseAdCatalogue {
public:
    static constexpr float kInterstitialSeconds = 5;
    static constexpr float kRewardedSeconds = 15;

    static void install();
};

}  // namespace Packages::Advertisements
