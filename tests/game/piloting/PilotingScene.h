#pragma once
// The ferry and controls scene parts as one small scene, for tests. The parts reference each other
// (the ship's telegraph, the ramp buttons' ferry), so they load together.
#include <filesystem>

#include "engine/core/SceneManager.h"
#include "engine/scenefile/SceneFile.h"

namespace piloting_test {

inline std::filesystem::path partsScene() {
    return std::filesystem::path(SKIPPER_SOURCE_DIR) / "tests" / "game" / "piloting" / "PilotingParts.json";
}

inline void loadPilotingScene() {
    skipper::SceneManager::loadNow("PilotingParts", skipper::SceneFile::prepareFile(partsScene()));
}

}  // namespace piloting_test
