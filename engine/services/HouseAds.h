#pragma once
// The offline advert provider that ships with the game: adverts for the game itself. After
// initialisation each placement of the catalogue loads for a short, seeded time and is then ready.
// Showing one covers the screen with a card (a picture, a line of text, a countdown) while the game
// is suspended. A rewarded advert has a close button: closed before its countdown ends it reports
// skipped, after it finished. An interstitial closes itself when its countdown ends (finished).
// After a show the placement loads its next advert.
//
// What the adverts say and which placements exist is the game's: it sets the catalogue.
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/services/AdsProvider.h"
#include "engine/ui/Picture.h"

namespace skipper {

class HouseAds final : public AdsProvider {
public:
    struct Placement {
        std::string id;
        bool rewarded = false;
        float seconds = 5;  // the countdown
    };
    struct Advert {
        Picture picture;
        std::string line;
    };
    static constexpr float kMinLoadSeconds = 1.0f, kMaxLoadSeconds = 3.0f;

    // The same for every house provider made afterwards and for the one in use.
    static void setCatalogue(std::vector<Placement> placements, std::vector<Advert> adverts);
    static const std::vector<Placement>& placements();
    static const std::vector<Advert>& adverts();

    explicit HouseAds(uint32_t seed) : random_(seed) {}

    const char* name() const override { return "house"; }
    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placementId) const override;
    void show(const std::string& placementId, std::function<void()> started, Done done) override;
    void frame(float realDelta) override;
    bool coversScreen() const override { return showing_.has_value(); }
    void drawCover() override;

    // Where the close button of a rewarded advert is on a screen of that size (GUI pixels,
    // top-left origin), so scripts and tests can press it as a player would.
    static Rect closeButtonRect(int screenWidth, int screenHeight);
    // Seconds left on the countdown of the advert on screen (0 when none).
    float secondsLeft() const;

private:
    struct Showing {
        Placement placement;
        Advert advert;
        float elapsed = 0;
        Done done;
    };
    static const Placement* find(const std::string& placementId);
    float loadTime();
    void end(ShowResult result);

    std::mt19937 random_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::map<std::string, float> loading_;  // seconds until each placement is ready
    std::optional<Showing> showing_;
};

}  // namespace skipper
