#include "game/levelflow/FakeLoading.h"

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/vocabulary/SceneNames.h"

using skipper::Random;
using skipper::Time;

namespace Brev {

namespace {
// Whole per cent, truncated toward zero. A bar configured with no time at all has no finite
// percentage: it shows 0 rather than converting infinity, which has no int.
int wholePercent(float fraction) {
    const float p = std::trunc(fraction * 100);
    if (!std::isfinite(p)) return 0;
    return p > 1e9f ? 1'000'000'000 : p < -1e9f ? -1'000'000'000 : static_cast<int>(p);
}
}  // namespace

void FakeLoading::onFrame() {
    const float dt = Time::deltaTime();
    fs += dt * Random::range(0.25f, 1.5f);
    if (fs > 1) {
        speed = Random::range(0.1f, 3.0f);
        fs = 0;
    }
    time += dt * speed;
    percent = time / fakeLoadingTime;
    imageProgressBar->fillAmount = percent;
    textProgress->text = "LOADING..." + std::to_string(wholePercent(percent)) + "%";
    if (time > fakeLoadingTime) skipper::SceneManager::load(SceneNames::kSceneMenu);
}

}  // namespace Brev

SKIPPER_TYPE(Brev::FakeLoading, "Brev::FakeLoading") {
    using Brev::FakeLoading;
    type.base<skipper::Behaviour>();
    type.field("fakeLoadingTime", &FakeLoading::fakeLoadingTime);
    type.field("percent", &FakeLoading::percent);
    type.field("imageProgressBar", &FakeLoading::imageProgressBar);
    type.field("textProgress", &FakeLoading::textProgress);
}
