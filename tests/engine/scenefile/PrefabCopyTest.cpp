// Something that repeats is a prefab placed where it is wanted, never a copy written out inline:
// a copy drifts from its prefab the first time one of them is mended.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

struct Copy {
    std::string file, name, prefab;
    long long id;
};

// A file's objects, or none; a reference into the file, never into a copy of it.
const json& objectsOf(const json& j) {
    static const json none = json::array();
    auto it = j.find("objects");
    return it != j.end() && it->is_array() ? *it : none;
}

// One scene file's objects, with the inline children of each id in the file's order.
struct Doc {
    json j;
    std::map<long long, std::vector<const json*>> children;

    explicit Doc(json doc) : j(std::move(doc)) {
        for (const json& o : objectsOf(j))
            if (o.contains("parent") && o["parent"].is_number_integer())
                children[o["parent"].get<long long>()].push_back(&o);
    }
    // The object and everything below it, each with its path of names from the top.
    void flatten(const json& o, const std::string& path, std::vector<std::pair<std::string, const json*>>& out) const {
        out.emplace_back(path, &o);
        if (!o.contains("id") || !o["id"].is_number_integer()) return;
        auto it = children.find(o["id"].get<long long>());
        if (it == children.end()) return;
        for (const json* c : it->second) flatten(*c, (path.empty() ? "" : path + "/") + c->value("name", ""), out);
    }
};

using Ids = std::map<long long, size_t>;  // an object's id -> its place in its flattened tree

// Equal values; an id of an object inside one tree matches the id of its counterpart in the other.
bool sameValue(const json& a, const json& b, const Ids& ia, const Ids& ib) {
    if (a.is_number_integer() && b.is_number_integer()) {
        auto x = ia.find(a.get<long long>()), y = ib.find(b.get<long long>());
        if (x != ia.end() && y != ib.end()) return x->second == y->second;
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i], ia, ib)) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto& [k, v] : a.items())
            if (!b.contains(k) || !sameValue(v, b[k], ia, ib)) return false;
        return true;
    }
    return a == b;
}

// A prefab's name and a copy's, without a number at the end ("LevelButton3" is a "LevelButton").
std::string stem(const json& o) {
    static const std::regex number("[0-9]+$");
    return std::regex_replace(o.value("name", ""), number, "");
}

// `o` repeats the prefab rooted at `root` when it has the same objects below it (names, tags,
// activity, transforms), the same components in the same order and the same fields. Its own id,
// parent, tag, activity and transform are a placement's to give. When it keeps the prefab's name,
// the fields that placements of that prefab override (`varied`) may hold other values too.
bool repeats(const Doc& doc, const json& o, const Doc& prefab, const json& root, const std::set<std::string>& varied) {
    const bool named = stem(o) == stem(root);
    std::vector<std::pair<std::string, const json*>> a, b;
    doc.flatten(o, "", a);
    prefab.flatten(root, "", b);
    if (a.size() != b.size()) return false;
    Ids ia, ib;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].second->contains("id")) ia[a[i].second->value("id", 0LL)] = i;
        if (b[i].second->contains("id")) ib[b[i].second->value("id", 0LL)] = i;
    }
    const json none = json::object(), noComponents = json::array();
    for (size_t i = 0; i < a.size(); ++i) {
        const json &x = *a[i].second, &y = *b[i].second;
        if (a[i].first != b[i].first || x.contains("prefab") != y.contains("prefab")) return false;
        if (x.contains("prefab")) {  // a placement below: the same placement
            json px = x, py = y;
            for (json* p : {&px, &py}) p->erase("id"), p->erase("parent");
            if (!sameValue(px, py, ia, ib)) return false;
            continue;
        }
        if (i > 0 && (x.value("tag", "Untagged") != y.value("tag", "Untagged") ||
                      x.value("active", true) != y.value("active", true) ||
                      x.value("transform", none) != y.value("transform", none)))
            return false;
        const json &cx = x.value("components", noComponents), &cy = y.value("components", noComponents);
        if (cx.size() != cy.size()) return false;
        for (size_t c = 0; c < cx.size(); ++c) {
            if (cx[c].value("type", "") != cy[c].value("type", "") ||
                cx[c].value("enabled", true) != cy[c].value("enabled", true))
                return false;
            const json &fx = cx[c].value("fields", none), &fy = cy[c].value("fields", none);
            std::set<std::string> keys;
            for (auto& [k, v] : fx.items()) keys.insert(k);
            for (auto& [k, v] : fy.items()) keys.insert(k);
            for (const std::string& k : keys) {
                const std::string key =
                    (a[i].first.empty() ? "" : a[i].first + ":") + cx[c].value("type", "") + "." + k;
                if (named && varied.count(key)) continue;
                if (!fx.contains(k) || !fy.contains(k) || !sameValue(fx[k], fy[k], ia, ib)) return false;
            }
        }
    }
    return true;
}

// Every inline object of the scene files under `scenes` that repeats a prefab placed somewhere there.
std::vector<Copy> inlineCopies(const fs::path& scenes) {
    std::map<std::string, Doc> docs;
    for (auto& e : fs::recursive_directory_iterator(scenes)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        docs.emplace(fs::relative(e.path(), scenes).generic_string(), Doc(json::parse(in)));
    }
    std::map<std::string, std::set<std::string>> varied;
    for (auto& [file, doc] : docs)
        for (const json& o : objectsOf(doc.j))
            if (o.contains("prefab") && o["prefab"].is_string()) {
                auto& keys = varied[o["prefab"].get<std::string>()];
                if (o.contains("fields"))
                    for (auto& [k, v] : o["fields"].items()) keys.insert(k);
            }
    std::map<std::string, const json*> roots;  // prefabs whose root is written out (variants place another)
    for (auto& [name, keys] : varied) {
        auto it = docs.find(name);
        if (it == docs.end()) continue;
        std::vector<const json*> top;
        for (const json& o : objectsOf(it->second.j))
            if (o.value("parent", json()).is_null()) top.push_back(&o);
        if (top.size() == 1 && !top[0]->contains("prefab")) roots[name] = top[0];
    }
    std::vector<Copy> found;
    for (auto& [file, doc] : docs)
        for (const json& o : objectsOf(doc.j)) {
            if (o.contains("prefab")) continue;
            for (auto& [name, root] : roots)
                if (root != &o && repeats(doc, o, docs.at(name), *root, varied[name]))
                    found.push_back({file, o.value("name", ""), name, o.value("id", 0LL)});
        }
    return found;
}

std::string listed(const std::vector<Copy>& copies) {
    std::string s;
    for (const Copy& c : copies)
        s += "\n  " + c.file + ": object " + std::to_string(c.id) + " \"" + c.name + "\" repeats " + c.prefab +
             "; place the prefab instead";
    return s;
}

struct PrefabCopyCase {
    const char* what;
    const char* objects;  // the objects of level.json
    std::vector<long long> copies;
};

// Finds copies whatever their place, name or varied values, and only copies.
TEST(PrefabCopies, InlineObjectsThatRepeatAPrefabAreFound) {
    const fs::path dir = fs::temp_directory_path() / ("skipper-prefab-copies-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "props");
    auto write = [&](const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; };
    write("props/Tree.json", R"({"objects": [{"id": 1, "name": "Tree", "tag": "Decoration", "components": [
        {"type": "MeshRenderer", "fields": {"mesh": {"shape": "tree", "height": 9}}}]}]})");
    write("props/Btn.json", R"({"objects": [
        {"id": 1, "name": "Btn", "components": [{"type": "Image", "fields": {"picture": "button"}},
          {"type": "Button", "fields": {"onClick": [{"target": 1, "component": "Image", "operation": "Flash"}]}}]},
        {"id": 2, "name": "Label", "parent": 1, "components": [{"type": "Text", "fields": {"text": "OK"}}]}]})");
    write("placing.json", R"({"objects": [
        {"id": 1, "prefab": "props/Tree.json", "fields": {"MeshRenderer.mesh": {"shape": "tree", "height": 12}}},
        {"id": 2, "prefab": "props/Btn.json", "fields": {"Label:Text.text": "Go"}}]})");
    const std::vector<PrefabCopyCase> cases = {
        {"the same, placed elsewhere under another name and tag",
         R"([{"id": 5, "name": "Fir", "parent": 9, "transform": {"position": [3, 0, 1]}, "components": [
             {"type": "MeshRenderer", "fields": {"mesh": {"shape": "tree", "height": 9}}}]}])",
         {5}},
        {"the prefab's name, numbered, with a value its placements vary",
         R"([{"id": 5, "name": "Tree2", "components": [
             {"type": "MeshRenderer", "fields": {"mesh": {"shape": "tree", "height": 10.5}}}]}])",
         {5}},
        {"a tree of objects bound to itself, with a varied child value",
         R"([{"id": 7, "name": "Btn", "components": [{"type": "Image", "fields": {"picture": "button"}},
               {"type": "Button", "fields": {"onClick": [{"target": 7, "component": "Image", "operation": "Flash"}]}}]},
             {"id": 8, "name": "Label", "parent": 7, "components": [{"type": "Text", "fields": {"text": "Stop"}}]}])",
         {7}},
        {"another name and another value: a different thing of the same shape",
         R"([{"id": 5, "name": "Bollard", "components": [{"type": "MeshRenderer", "fields": {"mesh": "bollard"}}]}])",
         {}},
        {"a value no placement varies",
         R"([{"id": 5, "name": "Tree", "components": [
             {"type": "MeshRenderer", "fields": {"mesh": {"shape": "tree", "height": 9}, "materials": ["bark"]}}]}])",
         {}},
        {"a child more",
         R"([{"id": 7, "name": "Btn", "components": [{"type": "Image", "fields": {"picture": "button"}},
               {"type": "Button", "fields": {"onClick": [{"target": 7, "component": "Image", "operation": "Flash"}]}}]},
             {"id": 8, "name": "Label", "parent": 7, "components": [{"type": "Text", "fields": {"text": "OK"}}]},
             {"id": 9, "name": "Icon", "parent": 7}])",
         {}},
        {"bound to something outside it",
         R"([{"id": 7, "name": "Btn", "components": [{"type": "Image", "fields": {"picture": "button"}},
               {"type": "Button", "fields": {"onClick": [{"target": 3, "component": "Image", "operation": "Flash"}]}}]},
             {"id": 8, "name": "Label", "parent": 7, "components": [{"type": "Text", "fields": {"text": "OK"}}]}])",
         {}},
        {"a child moved",
         R"([{"id": 7, "name": "Btn", "components": [{"type": "Image", "fields": {"picture": "button"}},
               {"type": "Button", "fields": {"onClick": [{"target": 7, "component": "Image", "operation": "Flash"}]}}]},
             {"id": 8, "name": "Label", "parent": 7, "transform": {"position": [0, 4, 0]},
              "components": [{"type": "Text", "fields": {"text": "OK"}}]}])",
         {}},
    };
    for (const PrefabCopyCase& c : cases) {
        SCOPED_TRACE(c.what);
        write("level.json", std::string(R"({"objects": )") + c.objects + "}");
        std::vector<long long> ids;
        for (const Copy& copy : inlineCopies(dir)) {
            if (copy.file == "level.json")
                ids.push_back(copy.id);
            else
                ADD_FAILURE() << "a prefab or a placement counted as a copy:" << listed({copy});
        }
        EXPECT_EQ(ids, c.copies);
    }
    fs::remove_all(dir);
}

TEST(PrefabCopies, ShippedScenesPlaceTheirPrefabs) {
    const std::vector<Copy> copies = inlineCopies(fs::path(SKIPPER_SOURCE_DIR) / "scenes");
    EXPECT_TRUE(copies.empty()) << copies.size() << " inline copies of prefabs:" << listed(copies);
}

}  // namespace
