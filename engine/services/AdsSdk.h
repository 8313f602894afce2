#pragma once
// The advert service the game talks to: initialise with a game id and a test-mode flag, ask
// whether a placement is ready, get a placement's content, show it with a finish callback
// (failed, skipped or finished) and a start callback. Callbacks always arrive on the main thread,
// inside a later frame, guarded like every call into game code.
//
// The provider behind it is the offline house adverts unless another is installed (`--ads`).
// Nothing here goes to the network.
#include <memory>
#include <string>

#include "engine/services/AdsProvider.h"
#include "engine/services/PlacementContent.h"

namespace skipper {

class AdsSdk {
public:
    static void initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();
    static const std::string& gameId();
    static bool isReady(const std::string& placementId);
    // Showable only while the placement is ready.
    static PlacementContent getPlacementContent(const std::string& placementId);
    // A content that is not showable shows nothing and calls nothing.
    static void show(const PlacementContent& content, ShowAdCallbacks callbacks = {});

    // Replaces the provider (null: the house adverts); the service is uninitialised again and
    // callbacks not yet delivered are dropped.
    static void setProvider(std::unique_ptr<AdsProvider> provider);
    static AdsProvider& provider();
    // "house", "none", "finish", "skip" or "fail"; null for another name.
    static std::unique_ptr<AdsProvider> providerNamed(const std::string& name, uint32_t seed);
    static const char* const kProviderNames;  // "house|none|finish|skip|fail", for messages
    // Real seconds adverts have covered the screen since the process started: the game's own
    // clocks stand still then, so whoever counts real time adds these.
    static double coveredSeconds();
};

}  // namespace skipper
