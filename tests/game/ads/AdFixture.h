#pragma once
// A world with the two advertising singletons on one object, as the loading scene holds them, and
// an advert provider chosen per test.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/services/AdsSdk.h"
#include "game/ads/AdController.h"
#include "game/ads/AdInfo.h"
#include "game/ads/AdManager.h"
#include "game/ads/HouseAdCatalogue.h"
#include "support/World.h"

namespace AdsTest {

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kInterval = "SHOW INTERVAL!!!!!!!!!!!!!!!";

class AdFixture {
public:
    explicit AdFixture(const std::string& provider) {
        Packages::Advertisements::HouseAdCatalogue::install();
        useProvider(provider);
    }
    ~AdFixture() { skipper::AdsSdk::setProvider(nullptr); }

    static void useProvider(const std::string& provider) {
        skipper::AdsSdk::setProvider(skipper::AdsSdk::providerNamed(provider, 3));
    }

    // Created together, as a scene load creates them; initialised on the next frame.
    skipper::Handle<Packages::Advertisements::AdController> makeAds(int cooldownTime, bool withInfo = true) {
        using namespace Packages::Advertisements;
        skipper::Engine::beginBatch();
        auto object = skipper::SceneObject::create("Ads");
        auto manager = object->addComponent<AdManager>();
        if (withInfo) {
            auto info = object->addComponent<AdInfo>();
            info->GooglePlayID = "3456789";
            manager->adInfo = info;
        }
        auto controller = object->addComponent<AdController>();
        controller->cooldownTime = cooldownTime;
        skipper::Engine::endBatch();
        return controller;
    }

    skipper::test::World world;
};

}  // namespace AdsTest
