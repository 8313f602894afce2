#pragma once
// Scenes by name. A load is requested and done at the end of the frame (the last request wins):
// every object not marked to survive goes, then the new scene's objects are all created before any starts.
#include <functional>
#include <stdexcept>
#include <string>

namespace skipper {

class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SceneManager {
public:
    // Builds a scene's objects. Called with creation hooks held back until it returns.
    using Builder = std::function<void()>;
    // Finds a builder for a name not registered in code (scene files plug in here). Throws
    // SceneLoadError for a scene that cannot be built; nothing of the old scene is touched then.
    using Resolver = std::function<Builder(const std::string& name)>;

    static void registerScene(const std::string& name, Builder builder);
    static bool hasScene(const std::string& name);
    static void setResolver(Resolver resolver);

    static void load(const std::string& name);
    // Loads at once (start-up, tests): replaces the current scene now.
    static void loadNow(const std::string& name);
    // Builds a scene from a builder at once, under a given name. A build that fails throws
    // SceneLoadError naming the scene and the cause; the scene that was there stays.
    static void loadNow(const std::string& name, const Builder& builder);
    static const std::string& activeSceneName();
    static const std::string& pendingLoad();

    static Builder resolve(const std::string& name);
    // Scene files by path (`--scene-file`); the scene-file module installs the resolver.
    static void setFileResolver(Resolver resolver);
    static Builder resolveFile(const std::string& path);
    static void clearRegistry();
};

}  // namespace skipper
