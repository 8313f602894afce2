#pragma once
// The one layout of scene files, for the writer and for the files in scenes/: two-space indent; a
// value that holds no object and no array other than lists of numbers stays on one line when the
// line fits 100 columns.
#include <string>

#include <nlohmann/json.hpp>

namespace skipper {

class SceneStyle {
public:
    static constexpr size_t kWidth = 100;

    // The text of a document, keys in the order given, ending in a newline.
    static std::string text(const nlohmann::ordered_json& doc);
    // A document with its keys in reading order: id, prefab, name, tag, active, parent, transform,
    // components; position, rotation, scale; type, enabled, fields; others as they come.
    static nlohmann::ordered_json ordered(const nlohmann::json& doc);
};

}  // namespace skipper
