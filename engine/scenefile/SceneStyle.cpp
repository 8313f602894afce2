/*
 * Lays a JSON document out as text. ordered copies a document into an ordered_json, which keeps
 * keys as inserted, with the keys sorted by rank; text writes keys in the order it finds them, so
 * a caller who wants reading order runs ordered first. The layout is decided afresh at each level:
 * write either puts a value on one line or opens it and calls itself for the children.
 */
#include "engine/scenefile/SceneStyle.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace skipper {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// An empty array counts as a list of numbers.
bool numberList(const ordered_json& j) {
    return j.is_array() && std::all_of(j.begin(), j.end(), [](const ordered_json& e) { return e.is_number(); });
}

// Holds nothing that would need lines of its own.
bool flat(const ordered_json& j) {
    // [[1, 2], [3]] is flat, while {"a": {}} is not: an object inside rules it out even when
    // empty.
    if (!j.is_structured()) return true;
    return std::all_of(j.begin(), j.end(), [](const ordered_json& e) { return !e.is_structured() || numberList(e); });
}

// Built by hand because dump() puts no space after commas and colons. Keys still pass through
// dump() for their quotes and escapes.
std::string oneLine(const ordered_json& j) {
    if (!j.is_structured()) return j.dump();
    std::string s(1, j.is_array() ? '[' : '{');
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) s += ", ";
        first = false;
        if (j.is_object()) s += ordered_json(it.key()).dump() + ": ";
        s += oneLine(*it);
    }
    return s + (j.is_array() ? ']' : '}');
}

// `lead` is what comes before the value on its line (indent and key), for the width.
void write(std::string& out, const ordered_json& j, size_t indent, size_t lead) {
    // Scalars and empty containers stay on one line at whatever width. The extra 1 leaves room for
    // a comma: with a lead of 10, a value of 89 characters fits the 100 columns and one of 90 is
    // opened up.
    if (!j.is_structured() || j.empty() || (flat(j) && lead + oneLine(j).size() + 1 <= SceneStyle::kWidth)) {
        out += oneLine(j);
        return;
    }
    const std::string pad(indent + 2, ' ');
    out += j.is_array() ? "[\n" : "{\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += pad;
        // The key uses up width as well: "tag" with quotes, colon and space takes 7 columns, so at
        // a pad of 2 the value starts after 9.
        size_t keyLead = pad.size();
        if (j.is_object()) {
            std::string key = ordered_json(it.key()).dump() + ": ";
            out += key;
            keyLead += key.size();
        }
        write(out, *it, indent + 2, keyLead);
    }
    out += "\n" + std::string(indent, ' ') + (j.is_array() ? "]" : "}");
}

constexpr std::array<std::string_view, 17> kKeyOrder = {
    "include",  "objects",  "id",    "prefab", "name",    "tag",    "active",     "parent", "transform",
    "position", "rotation", "scale", "type",   "enabled", "fields", "components", "object"};

// A key not in the list gets 17, one past the last index, and so sorts behind the known ones.
size_t rank(const std::string& key) {
    auto it = std::find(kKeyOrder.begin(), kKeyOrder.end(), key);
    return it == kKeyOrder.end() ? kKeyOrder.size() : size_t(it - kKeyOrder.begin());
}

}  // namespace

std::string SceneStyle::text(const ordered_json& doc) {
    std::string out;
    write(out, doc, 0, 0);
    return out + "\n";
}

ordered_json SceneStyle::ordered(const json& doc) {
    if (doc.is_array()) {
        ordered_json a = ordered_json::array();
        for (auto& e : doc) a.push_back(ordered(e));
        return a;
    }
    if (!doc.is_object()) return ordered_json(doc);
    std::vector<std::string> keys;
    for (auto& [k, v] : doc.items()) keys.push_back(k);
    // Stability keeps unlisted keys in the order json iterates them, which is alphabetical: zeta,
    // id, alpha come out as id, alpha, zeta.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
    ordered_json o = ordered_json::object();
    for (auto& k : keys) o[k] = ordered(doc.at(k));
    return o;
}

}  // namespace skipper
