#pragma once
// Scene files: JSON to objects and back, and copies of a subtree. The format is in scenes/README.md.
// `SceneManager::load("Menu")` finds scenes/Menu.json through the resolver this module installs:
// $SKIPPER_SCENES_DIR, then ./scenes, then the source tree's scenes folder.
//
// A file is read and checked whole before anything is built, so a broken file never touches the
// current scene: SceneLoadError names the file, the line where known, the object and the field.
//
// Field kinds beyond the registry's own (pictures, textures, clips, meshes, events) get a codec
// from the module that owns the type:
//   SceneFile::registerCodec<Picture>("picture",
//       [](const nlohmann::json& j, SceneReadContext&) { ...; return Picture{name}; },
//       [](const Picture& p, SceneWriteContext&) -> nlohmann::json { return p.name; });
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Handle.h"
#include "engine/core/SceneManager.h"
#include "engine/scenefile/SceneReadContext.h"
#include "engine/scenefile/SceneValueError.h"
#include "engine/scenefile/SceneWriteContext.h"

namespace skipper {

class SceneObject;

class SceneFile {
public:
    // The folders scenes are looked for in: $SKIPPER_SCENES_DIR, ./scenes, the source tree's scenes.
    static std::vector<std::filesystem::path> searchPath();
    // scenes/NAME.json in the first folder that has it, or nothing. A scene placed elsewhere
    // (placeScene) is found at its own path instead.
    static std::optional<std::filesystem::path> locate(const std::string& sceneName);
    // Gives a scene its file, relative to the scenes folder ("older/menu.json" for "menu"): for
    // names whose NAME.json would clash with another scene's file on a case-insensitive file system.
    static void placeScene(const std::string& sceneName, const std::string& relativePath);
    // The most components of a type (its subtypes counted) one scene may hold, named in words
    // ("bodies"): a scene with more is refused before anything is built.
    static void limitComponents(const std::string& typeName, const std::string& what, size_t most);

    // Reads and checks a file (a scene name's file, or a path); the builder makes its objects.
    // Throws SceneLoadError.
    static SceneManager::Builder prepareScene(const std::string& sceneName);
    static SceneManager::Builder prepareFile(const std::filesystem::path& path);
    static SceneManager::Builder prepareText(const std::string& json, const std::string& sourceName);

    // Builds a file's or a text's objects into the world as it is (nothing is replaced) and
    // returns its root objects. Throws SceneLoadError, leaving nothing of it.
    static std::vector<Handle<SceneObject>> addFile(const std::filesystem::path& path);
    static std::vector<Handle<SceneObject>> addText(const std::string& json,
                                                    const std::string& sourceName = "scene text");

    // Writes objects and their subtrees (every loaded object when empty). References to objects
    // outside what is written become null.
    static nlohmann::json save(const std::vector<Handle<SceneObject>>& roots = {});
    static std::string saveText(const std::vector<Handle<SceneObject>>& roots = {});
    static void saveFile(const std::filesystem::path& path, const std::vector<Handle<SceneObject>>& roots = {});

    // Copies an object's subtree with its components and field values under `parent` (a root
    // when absent), keeping the original's local pose, as the parent's last child. References
    // into the subtree (bound events included) point at the copy; others stay as they were.
    static Handle<SceneObject> instantiate(Handle<SceneObject> original, Handle<SceneObject> parent = {});
    // `count` such copies, one after another: the original is written and checked once for all.
    static std::vector<Handle<SceneObject>> instantiate(Handle<SceneObject> original, Handle<SceneObject> parent,
                                                        size_t count);

    // A codec for a field type the registry marks Custom. `kind` names the kind in errors.
    template <class T>
    static void registerCodec(std::string kind, std::function<T(const nlohmann::json&, SceneReadContext&)> decode,
                              std::function<nlohmann::json(const T&, SceneWriteContext&)> encode) {
        registerErasedCodec(
            typeid(T), std::move(kind),
            [decode](const nlohmann::json& j, SceneReadContext& ctx, void* out) {
                T value = decode(j, ctx);
                if (!ctx.checking()) *static_cast<T*>(out) = std::move(value);
            },
            [encode](const void* in, SceneWriteContext& ctx) { return encode(*static_cast<const T*>(in), ctx); });
    }
    // The kind name of a registered codec, or nothing.
    static std::optional<std::string> codecKind(std::type_index type);

private:
    using ErasedDecode = std::function<void(const nlohmann::json&, SceneReadContext&, void*)>;
    using ErasedEncode = std::function<nlohmann::json(const void*, SceneWriteContext&)>;
    static void registerErasedCodec(std::type_index type, std::string kind, ErasedDecode decode, ErasedEncode encode);
};

}  // namespace skipper
