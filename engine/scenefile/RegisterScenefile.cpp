#include "engine/scenefile/RegisterScenefile.h"
#include "engine/core/SceneManager.h"
#include "engine/scenefile/SceneFile.h"

namespace skipper {

void registerScenefile() {
    // Scene names and --scene-file paths reach the files through the scene manager.
    SceneManager::setResolver([](const std::string& name) { return SceneFile::prepareScene(name); });
    SceneManager::setFileResolver([](const std::string& path) { return SceneFile::prepareFile(path); });
}

}  // namespace skipper
