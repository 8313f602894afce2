#pragma once
// The ferry and controls scene parts as one scene, for tests. The parts reference each other (the
// ship's telegraph, the ramp buttons' ferry), so they load together.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/SceneManager.h"
#include "engine/scenefile/SceneFile.h"

namespace piloting_test {

inline nlohmann::json readPart(const std::string& relative) {
    std::ifstream in(std::filesystem::path(SKIPPER_SOURCE_DIR) / "scenes" / relative);
    if (!in) throw std::runtime_error("cannot read scenes/" + relative);
    return nlohmann::json::parse(in);
}

// Ferry.json and Controls.json in one document.
inline std::string combinedPartsText() {
    nlohmann::json doc{{"objects", nlohmann::json::array()}};
    for (const char* part : {"game/Ferry.json", "game/Controls.json"}) {
        const nlohmann::json file = readPart(part);
        for (const auto& o : file.at("objects")) doc["objects"].push_back(o);
    }
    return doc.dump(1);
}

inline void loadPilotingScene() {
    skipper::SceneManager::loadNow("PilotingParts", skipper::SceneFile::prepareText(combinedPartsText(), "piloting parts"));
}

}  // namespace piloting_test
