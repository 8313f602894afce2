/*
 * Runs the registrations in a fixed order, so that the test main has them done before
 * RUN_ALL_TESTS starts.
 */
#include "support/Startup.h"

#include "engine/app/EngineStartup.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/startup/RegisterGame.h"
#include "support/SceneTestTypes.h"

namespace skipper::test {

void registerEverything() {
    registerEngine();
    registerGame();
    TypeRegistry::addEach<scenetest::Probe, scenetest::AllKinds>();
}

}  // namespace skipper::test
