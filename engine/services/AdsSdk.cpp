/*
 * Connects the game's advert calls to one replaceable provider and carries the provider's reports
 * back to the game. A show wraps the game's callbacks so that they only queue; serviceFrame runs
 * the provider first, then delivers the queue through Engine::guarded. The queue, the generation
 * and the covered time live in one service object that the static methods share. A placement
 * counts as ready only after initialize, and installing another provider requires initialize
 * again.
 */
#include "engine/services/AdsSdk.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/HouseAds.h"
#include "engine/services/ScriptedAds.h"

namespace skipper {

const char* showResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "failed";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Finished: return "finished";
    }
    return "unknown";
}

namespace {
// Joins the frame on first use: runs the provider, draws its cover and hands results on at the
// start of the frame after they happened.
struct AdsService final : Subsystem {
    std::string_view place() const override { return "services"; }
    std::unique_ptr<AdsProvider> provider = std::make_unique<HouseAds>(1);
    bool initialized = false;
    std::string gameId;
    // Callbacks due, in the order their moments happened. A generation tells a callback queued for a
    // provider that has since been replaced.
    std::vector<std::function<void()>> due;
    unsigned generation = 0;
    double covered = 0;

    void serviceFrame(float realDelta) override {
        // The frame that ends an advert was still covered by it.
        const bool wasCovering = provider->coversScreen();
        provider->frame(realDelta);
        if (wasCovering) covered += realDelta;
        if (due.empty()) return;
        // The queue is moved out before the loop because a callback may show another advert, which
        // appends to due while the loop would be walking it; such additions wait for the next
        // frame.
        auto now = std::move(due);
        due.clear();
        for (auto& call : now) Engine::guarded(nullptr, "an advert callback", call);
    }
    bool suspendsGame() const override { return provider->coversScreen(); }
    void guiEnd() override {
        if (provider->coversScreen()) provider->drawCover();
    }

    // Drops the call when its provider was replaced after the show, or when the game gave no start
    // callback. A show made at generation 0 that ends after one setProvider finds 0 against 1 and
    // is lost.
    void queue(unsigned gen, std::function<void()> call) {
        if (gen == generation && call) due.push_back(std::move(call));
    }
};

AdsService& service() { return Engine::joined<AdsService>(); }
}  // namespace

const char* const AdsSdk::kProviderNames = "house|none|finish|skip|fail";

void AdsSdk::initialize(const std::string& gameId, bool testMode) {
    AdsService& s = service();
    s.initialized = true;
    s.gameId = gameId;
    s.provider->initialize(gameId, testMode);
    Log::info("adverts: " + std::string(s.provider->name()) + " provider initialised" +
              (testMode ? " in test mode" : ""));
}

bool AdsSdk::isInitialized() { return service().initialized; }
double AdsSdk::coveredSeconds() { return service().covered; }
const std::string& AdsSdk::gameId() { return service().gameId; }

bool AdsSdk::isReady(const std::string& placementId) {
    AdsService& s = service();
    return s.initialized && s.provider->isReady(placementId);
}

PlacementContent AdsSdk::getPlacementContent(const std::string& placementId) {
    return {placementId, isReady(placementId)};
}

void AdsSdk::show(const PlacementContent& content, ShowAdCallbacks callbacks) {
    AdsService& s = service();
    if (!content.showAd) return;
    const unsigned gen = s.generation;
    auto started = [&s, gen, cb = callbacks.startCallback] { s.queue(gen, cb); };
    // The finish callback is wrapped together with its result, and that wrapper is never empty, so
    // the test for a missing callback has to happen here and not in queue.
    auto done = [&s, gen, cb = callbacks.finishCallback](ShowResult r) {
        if (cb) s.queue(gen, [cb, r] { cb(r); });
    };
    s.provider->show(content.placementId, started, done);
}

void AdsSdk::setProvider(std::unique_ptr<AdsProvider> provider) {
    AdsService& s = service();
    s.provider = provider ? std::move(provider) : std::make_unique<HouseAds>(1);
    s.initialized = false;
    s.gameId.clear();
    // Cleared after the swap, so whatever the outgoing provider queued, even while being
    // destroyed, goes too; the new generation then stops its later reports.
    s.due.clear();
    ++s.generation;
}

AdsProvider& AdsSdk::provider() { return *service().provider; }

std::unique_ptr<AdsProvider> AdsSdk::providerNamed(const std::string& name, uint32_t seed) {
    if (name == "house") return std::make_unique<HouseAds>(seed);
    if (name == "none") return std::make_unique<ScriptedAds>(ScriptedAds::Mode::NeverReady);
    if (name == "finish") return std::make_unique<ScriptedAds>(ScriptedAds::Mode::Finish);
    if (name == "skip") return std::make_unique<ScriptedAds>(ScriptedAds::Mode::Skip);
    if (name == "fail") return std::make_unique<ScriptedAds>(ScriptedAds::Mode::Fail);
    return nullptr;
}

}  // namespace skipper
