/*
 * Works on the written form of references: splitPath takes text such as "4110/Panel" apart into an
 * id and child names, and childNamed turns one name below a parent into an index in `objects`.
 */
#include "engine/scenefile/ScenePlan.h"

#include <algorithm>
#include <charconv>

#include "engine/scenefile/SceneValueError.h"

namespace skipper {

std::string ScenePlan::describe(const Object& o) {
    return "object " + std::to_string(o.id) + (o.name.empty() ? "" : " \"" + o.name + "\"");
}

size_t ScenePlan::childNamed(const std::vector<size_t>& children, size_t parent, const std::string& name) const {
    std::optional<size_t> found;
    for (size_t c : children) {
        if (objects[c].name != name) continue;
        if (found) throw SceneValueError(describe(objects[parent]) + " has more than one child named \"" + name + "\"");
        found = c;
    }
    if (!found) throw SceneValueError(describe(objects[parent]) + " has no child named \"" + name + "\"");
    return *found;
}

bool ScenePlan::splitPath(const std::string& s, long long& id, std::vector<std::string>& names) {
    const size_t slash = s.find('/');
    if (slash == std::string::npos) return false;
    // The number must end exactly at the slash, so "/Panel" and "41a/Panel" give false. In the
    // second case `id` already holds 41, so use it only after true.
    auto [p, ec] = std::from_chars(s.data(), s.data() + slash, id);
    if (ec != std::errc() || p != s.data() + slash) return false;
    names.clear();
    for (size_t at = slash + 1;;) {
        // With no further slash the name runs to the end. "12/A/" gives "A" and then an empty
        // name.
        size_t next = std::min(s.find('/', at), s.size());
        names.push_back(s.substr(at, next - at));
        if (next == s.size()) return true;
        at = next + 1;
    }
}

}  // namespace skipper
