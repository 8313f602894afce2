/*
 * Turns scene names, files and text into checked plans, builds objects from them, and writes
 * objects back as JSON. SceneReader first parses and checks a whole plan, and only then does its
 * build make objects. The prepare calls put that second step into a builder to run later, while
 * the add calls run it at once. Copying takes the same road: the original is written to JSON,
 * checked as a plan and built. The table of placed scenes decides which file a scene name stands
 * for, and changing a codec or a component limit empties the plan cache.
 */
#include "engine/scenefile/SceneFile.h"

#include "engine/scenefile/SceneChecker.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scenefile/SceneCodecs.h"
#include "engine/scenefile/ScenePlanCache.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scenefile/SceneStyle.h"
#include "engine/scenefile/SceneWriter.h"

namespace skipper {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
SceneManager::Builder builderFor(std::shared_ptr<const ScenePlan> plan) {
    // The builder shares ownership of the plan, which therefore lives as long as the builder does.
    return [plan] { SceneReader::build(*plan); };
}

std::vector<SceneObject*> rootsOf(const std::vector<Handle<SceneObject>>& roots) {
    std::vector<SceneObject*> out;
    if (roots.empty()) {
        // Only objects without a parent are listed, because the writer takes in their subtrees;
        // those waiting to be destroyed are left out.
        for (SceneObject* o : Scene::objects())
            if (!o->parent() && !o->destroyPending()) out.push_back(o);
        return out;
    }
    for (auto& h : roots) out.push_back(&*h);
    return out;
}

std::map<std::string, std::string>& placedScenes() {
    static std::map<std::string, std::string> placed;
    return placed;
}

// The scene's file relative to a scenes folder.
std::string fileOf(const std::string& sceneName) {
    auto placed = placedScenes().find(sceneName);
    return placed != placedScenes().end() ? placed->second : sceneName + ".json";
}
}  // namespace

std::vector<fs::path> SceneFile::searchPath() {
    std::vector<fs::path> dirs;
    // A variable set to nothing counts as unset; an empty path here would make the search look in
    // the working directory itself.
    if (const char* env = std::getenv("SKIPPER_SCENES_DIR"); env && *env) dirs.emplace_back(env);
    dirs.emplace_back("scenes");
#ifdef SKIPPER_SOURCE_DIR
    dirs.emplace_back(fs::path(SKIPPER_SOURCE_DIR) / "scenes");
#endif
    return dirs;
}

void SceneFile::placeScene(const std::string& sceneName, const std::string& relativePath) {
    placedScenes()[sceneName] = relativePath;
}

void SceneFile::limitComponents(const std::string& typeName, const std::string& what, size_t most) {
    SceneChecker::limitComponents(typeName, what, most);
    ScenePlanCache::clear();  // kept plans were checked against the old bound
}

std::optional<fs::path> SceneFile::locate(const std::string& sceneName) {
    // A name is a bare word, so `../menu` or `older/menu` cannot lead out of the scene folders.
    // Subfolders are reached only through placeScene, whose path is not held to this rule.
    if (sceneName.empty() || sceneName.find_first_of("/\\") != std::string::npos || sceneName[0] == '.')
        return std::nullopt;
    for (const fs::path& dir : searchPath()) {
        fs::path p = dir / fileOf(sceneName);
        // With an error code, a folder that cannot be read counts as not having the file, and the
        // search goes on to the next.
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

SceneManager::Builder SceneFile::prepareScene(const std::string& sceneName) {
    auto path = locate(sceneName);
    if (!path) {
        std::string where;
        for (auto& d : searchPath()) where += (where.empty() ? "" : ", ") + d.string();
        throw SceneLoadError("no scene named \"" + sceneName + "\" (no " + fileOf(sceneName) + " in " + where + ")");
    }
    return prepareFile(*path);
}

SceneManager::Builder SceneFile::prepareFile(const fs::path& path) { return builderFor(SceneReader::parseFile(path)); }

SceneManager::Builder SceneFile::prepareText(const std::string& text, const std::string& sourceName) {
    return builderFor(SceneReader::parse(text, sourceName));
}

std::vector<Handle<SceneObject>> SceneFile::addFile(const fs::path& path) {
    return SceneReader::build(*SceneReader::parseFile(path));
}

std::vector<Handle<SceneObject>> SceneFile::addText(const std::string& text, const std::string& sourceName) {
    return SceneReader::build(*SceneReader::parse(text, sourceName));
}

json SceneFile::save(const std::vector<Handle<SceneObject>>& roots) { return SceneWriter().write(rootsOf(roots)); }

std::string SceneFile::saveText(const std::vector<Handle<SceneObject>>& roots) {
    return SceneStyle::text(SceneStyle::ordered(save(roots)));
}

void SceneFile::saveFile(const fs::path& path, const std::vector<Handle<SceneObject>>& roots) {
    // The text is made before the file is opened, since opening empties it: if saving throws, the
    // old file is still whole.
    std::string text = saveText(roots);
    std::ofstream out(path, std::ios::binary);
    if (!out || !(out << text)) throw std::runtime_error("cannot write scene file " + path.string());
}

Handle<SceneObject> SceneFile::instantiate(Handle<SceneObject> original, Handle<SceneObject> parent) {
    return instantiate(original, parent, 1).at(0);
}

std::vector<Handle<SceneObject>> SceneFile::instantiate(Handle<SceneObject> original, Handle<SceneObject> parent,
                                                        size_t count) {
    SceneObject& o = *original;  // an absent original explains itself
    SceneWriter writer(true);
    json doc = writer.write({&o});
    // The externals are complete only after write has run. Passing them to the check lets
    // references that leave the subtree keep their targets, where a plain save makes them null.
    auto plan = SceneReader::check(std::move(doc), "copy of '" + o.name() + "'", {}, writer.externals());
    // Copies do not refer to one another: each built from the plan is what a copy of its own is.
    std::vector<Handle<SceneObject>> copies;
    // One object was written, so each build returns one root. A count of 0 still writes and checks
    // the original but gives an empty list.
    for (size_t i = 0; i < count; ++i) copies.push_back(SceneReader::build(*plan, parent).at(0));
    return copies;
}

void SceneFile::registerErasedCodec(std::type_index type, std::string kind, ErasedDecode decode, ErasedEncode encode) {
    SceneCodecs::add(type, {std::move(kind), std::move(decode), std::move(encode)});
    ScenePlanCache::clear();  // kept plans were checked by the codec this one replaces
}

std::optional<std::string> SceneFile::codecKind(std::type_index type) {
    if (const auto* c = SceneCodecs::find(type)) return c->kind;
    return std::nullopt;
}

}  // namespace skipper
