/*
 * Holds the registered scene builders, two resolvers and the names of the active and the requested
 * scene in one static record. A load by name turns the name into a builder, hands that to
 * Engine::replaceScene and records the name as active once this has succeeded. load() only notes a
 * request, which pendingLoad() exposes to whoever carries it out. Failures are logged and reach
 * the caller as exceptions.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace skipper {

namespace {
struct Scenes {
    std::map<std::string, SceneManager::Builder> builders;
    SceneManager::Resolver resolver;
    SceneManager::Resolver fileResolver;
    std::string active;
    std::string pending;
};
Scenes& scenes() {
    static Scenes s;
    return s;
}
}  // namespace

void SceneManager::registerScene(const std::string& name, Builder builder) {
    scenes().builders[name] = std::move(builder);
}
bool SceneManager::hasScene(const std::string& name) { return scenes().builders.count(name) > 0; }
void SceneManager::setResolver(Resolver resolver) { scenes().resolver = std::move(resolver); }
// The file resolver and the active and pending names are left as they are.
void SceneManager::clearRegistry() {
    scenes().builders.clear();
    scenes().resolver = nullptr;
}

void SceneManager::load(const std::string& name) { scenes().pending = name; }
const std::string& SceneManager::activeSceneName() { return scenes().active; }
const std::string& SceneManager::pendingLoad() { return scenes().pending; }

// A registered builder wins over the resolver, which is asked only for names not found in the map.
// Whatever the resolver throws passes through to the caller.
SceneManager::Builder SceneManager::resolve(const std::string& name) {
    auto it = scenes().builders.find(name);
    if (it != scenes().builders.end()) return it->second;
    if (scenes().resolver) return scenes().resolver(name);
    throw SceneLoadError("no scene named \"" + name + "\"");
}

void SceneManager::setFileResolver(Resolver resolver) { scenes().fileResolver = std::move(resolver); }

SceneManager::Builder SceneManager::resolveFile(const std::string& path) {
    if (!scenes().fileResolver) throw SceneLoadError("scene files cannot be read: " + path);
    return scenes().fileResolver(path);
}

void SceneManager::loadNow(const std::string& name) {
    scenes().pending.clear();
    Builder b;
    try {
        b = resolve(name);
    } catch (const SceneLoadError& e) {
        // The current scene stays as it is.
        Log::error(std::string("cannot load scene \"") + name + "\": " + e.what());
        throw;
    }
    loadNow(name, b);
}

void SceneManager::loadNow(const std::string& name, const Builder& builder) {
    // Cleared before the build, so a failed load leaves no old request behind, while a load() made
    // by the builder itself is kept.
    scenes().pending.clear();
    try {
        Engine::replaceScene(builder);
    } catch (const std::exception& e) {
        // The scene that was there goes on, or none at start.
        Log::error(std::string("cannot load scene \"") + name + "\": " + e.what());
        throw SceneLoadError(name + ": " + e.what());
    }
    // Reached only when replaceScene returned normally; after a failure the previous name stays
    // active.
    scenes().active = name;
}

}  // namespace skipper
