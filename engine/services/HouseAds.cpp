/*
 * Runs load timers for the placements of a catalogue shared by all instances, and shows one advert
 * at a time over the screen. frame counts the load times down and ends an interstitial; drawCover
 * paints the card and ends a rewarded advert when its button is pressed. Both go through end,
 * which reports to the Done given to show. A show succeeds only after initialize and enough frames
 * for the placement's load time to run out.
 */
#include "engine/services/HouseAds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Gui.h"

namespace skipper {

namespace {
struct Catalogue {
    std::vector<HouseAds::Placement> placements;
    std::vector<HouseAds::Advert> adverts;
};
Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

// Sizes on the card follow the screen's height, so a phone shows the same card as a desktop.
float unit(int screenHeight) { return float(screenHeight) / 720.0f; }
}  // namespace

void HouseAds::setCatalogue(std::vector<Placement> placements, std::vector<Advert> adverts) {
    catalogue() = {std::move(placements), std::move(adverts)};
}

const std::vector<HouseAds::Placement>& HouseAds::placements() { return catalogue().placements; }
const std::vector<HouseAds::Advert>& HouseAds::adverts() { return catalogue().adverts; }

// The pointer leads into the catalogue's vector and dies with the next setCatalogue, so show
// copies the placement for as long as the advert runs.
const HouseAds::Placement* HouseAds::find(const std::string& placementId) {
    for (const Placement& p : catalogue().placements)
        if (p.id == placementId) return &p;
    return nullptr;
}

float HouseAds::loadTime() { return std::uniform_real_distribution<float>(kMinLoadSeconds, kMaxLoadSeconds)(random_); }

void HouseAds::initialize(const std::string&, bool testMode) {
    testMode_ = testMode;
    // A repeated call changes the test-mode label only and leaves the load times as they are.
    if (initialized_) return;
    initialized_ = true;
    for (const Placement& p : catalogue().placements) loading_[p.id] = loadTime();
}

bool HouseAds::isReady(const std::string& placementId) const {
    if (!initialized_ || !find(placementId)) return false;
    auto it = loading_.find(placementId);
    // A placement added to the catalogue after initialisation loads from its first frame on.
    return it != loading_.end() && it->second <= 0;
}

void HouseAds::show(const std::string& placementId, std::function<void()> started, Done done) {
    const Placement* placement = find(placementId);
    if (showing_ || !placement || !isReady(placementId)) {
        done(ShowResult::Failed);
        return;
    }
    // The next load starts with the show and runs on under the card: frame counts it down even
    // while an advert is on screen.
    loading_[placementId] = loadTime();
    Advert advert;
    // With no adverts the card still appears, with a default picture and an empty line; without
    // this test, size() - 1 would wrap round to the largest size_t.
    if (!catalogue().adverts.empty())
        advert = catalogue().adverts[std::uniform_int_distribution<size_t>(0, catalogue().adverts.size() - 1)(random_)];
    showing_ = Showing{*placement, std::move(advert), 0, std::move(done)};
    Log::info("adverts: house advert on \"" + placementId + "\"");
    started();
}

void HouseAds::frame(float realDelta) {
    if (!initialized_) return;
    for (const Placement& p : catalogue().placements) {
        auto it = loading_.find(p.id);
        if (it == loading_.end())
            loading_[p.id] = loadTime();
        else
            it->second -= realDelta;
    }
    if (!showing_) return;
    showing_->elapsed += realDelta;
    if (!showing_->placement.rewarded && showing_->elapsed >= showing_->placement.seconds) end(ShowResult::Finished);
}

void HouseAds::end(ShowResult result) {
    // Moved out first because reset destroys the Showing that holds it. showing_ is emptied before
    // the call, so coversScreen is already false when the receiver runs.
    Done done = std::move(showing_->done);
    showing_.reset();
    Log::info(std::string("adverts: house advert ") + showResultName(result));
    done(result);
}

float HouseAds::secondsLeft() const {
    return showing_ ? std::max(0.0f, showing_->placement.seconds - showing_->elapsed) : 0.0f;
}

Rect HouseAds::closeButtonRect(int screenWidth, int screenHeight) {
    // At 1920 by 1080 u is 1.5: the left edge is 1920 - 246 = 1674, the top 30 and the size 210 by
    // 84, which leaves 36 pixels free on the right.
    const float u = unit(screenHeight);
    return {float(screenWidth) - 164 * u, 20 * u, 140 * u, 56 * u};
}

void HouseAds::drawCover() {
    if (!showing_) return;
    const float W = float(Screen::width()), H = float(Screen::height()), u = unit(Screen::height());
    Gui::fill({0, 0, W, H}, {0.05f, 0.13f, 0.24f, 1});
    Gui::fill({0, H * 0.62f, W, H * 0.38f}, {0.03f, 0.30f, 0.45f, 1});
    // The mark that this is an advert, on a plate of its own so it reads on a phone.
    const float markWidth = (testMode_ ? 230 : 150) * u;
    Gui::fill({20 * u, 16 * u, markWidth, 56 * u}, {0, 0, 0, 0.6f});
    Gui::label({20 * u, 16 * u, markWidth, 56 * u}, testMode_ ? "Test advert" : "Advert", 34 * u);

    const float pictureHeight = H * 0.46f, pictureWidth = std::min(W * 0.8f, pictureHeight * 2);
    Gui::drawTexture({(W - pictureWidth) * 0.5f, H * 0.10f, pictureWidth, pictureHeight}, showing_->advert.picture);
    Gui::label({W * 0.06f, H * 0.62f, W * 0.88f, H * 0.16f}, showing_->advert.line, 40 * u);

    // Rounded up so that 0.2 s left still reads 1. Zero appears only once elapsed has reached the
    // countdown, the same moment from which closing reports Finished.
    const int left = int(std::ceil(secondsLeft()));
    std::string countdown;
    if (!showing_->placement.rewarded)
        countdown = "Back to the game in " + std::to_string(left);
    else if (left > 0)
        countdown = "Reward in " + std::to_string(left) + " s";
    else
        countdown = "Reward earned - close to collect it";
    Gui::label({W * 0.1f, H * 0.82f, W * 0.8f, H * 0.1f}, countdown, 28 * u);

    if (showing_->placement.rewarded &&
        Gui::button(closeButtonRect(Screen::width(), Screen::height()), "Close", 26 * u))
        end(showing_->elapsed >= showing_->placement.seconds ? ShowResult::Finished : ShowResult::Skipped);
}

}  // namespace skipper
