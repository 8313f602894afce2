/*
 * Holds the process-wide table of type descriptions and answers queries about names, bases,
 * interfaces, fields and operations. The header's ensure() calls entry() to create a provisional
 * record, and define() then renames and fills that same record. Bases and interfaces are stored as
 * C++ type keys and looked up again on each query, so the walks up the base chain depend on those
 * types having been entered.
 */
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

namespace skipper {

namespace {
struct Registry {
    // Both maps and the pointer that ensure() caches point into this deque; appending never moves
    // existing elements, as a growing vector would.
    std::deque<TypeInfo> types;  // stable addresses
    std::unordered_map<std::type_index, TypeInfo*> byCpp;
    std::map<std::string, TypeInfo*, std::less<>> byName;
};
// Built on first use, so it does not depend on the initialisation order of other statics.
Registry& reg() {
    static Registry r;
    return r;
}
int moduleRank(const std::string& m) { return m == "engine" ? 0 : m == "game" ? 1 : 2; }
}  // namespace

// Returns the existing record for a known type, so a type has one TypeInfo. The name set here is
// provisional: "skipper::Camera" loses its nine-character prefix and becomes "Camera" until
// rename() replaces it.
TypeInfo& TypeRegistry::entry(std::type_index cpp, const char* mangled) {
    auto it = reg().byCpp.find(cpp);
    if (it != reg().byCpp.end()) return *it->second;
    TypeInfo& t = reg().types.emplace_back();
    t.cpp = cpp;
    t.name = detail::prettyTypeName(mangled);
    if (t.name.starts_with("skipper::")) t.name = t.name.substr(9);
    t.module = "unregistered";
    reg().byCpp[cpp] = &t;
    reg().byName[t.name] = &t;
    return t;
}

// The old key goes only if it still leads to this type, because another type may have taken the
// name since. This must precede the assignment, which overwrites the key being looked up.
void TypeRegistry::rename(TypeInfo& t, const char* name) {
    auto it = reg().byName.find(t.name);
    if (it != reg().byName.end() && it->second == &t) reg().byName.erase(it);
    t.name = name;
    reg().byName[t.name] = &t;
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    auto it = reg().byName.find(name);
    return it == reg().byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index cpp) {
    auto it = reg().byCpp.find(cpp);
    return it == reg().byCpp.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() {
    std::vector<const TypeInfo*> out;
    for (auto& t : reg().types) out.push_back(&t);
    std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) {
        // "unregistered" ranks 2, so types that were met but not defined come after engine and
        // game.
        int ra = moduleRank(a->module), rb = moduleRank(b->module);
        if (ra != rb) return ra < rb;
        if (a->module != b->module) return a->module < b->module;
        return a->name < b->name;
    });
    return out;
}

const TypeInfo* TypeInfo::base() const { return baseCpp == typeid(void) ? nullptr : TypeRegistry::find(baseCpp); }

std::vector<const TypeInfo*> TypeInfo::interfaces() const {
    std::vector<const TypeInfo*> out;
    // The lambda receives itself as `self` in order to recurse. An interface reached twice keeps
    // its first position, with the most derived type's interfaces listed first.
    auto add = [&](auto&& self, const TypeInfo* t) -> void {
        for (std::type_index i : t->declaredInterfaces) {
            const TypeInfo* it = TypeRegistry::find(i);
            if (!it) continue;
            if (std::find(out.begin(), out.end(), it) == out.end()) out.push_back(it);
            self(self, it);
        }
    };
    for (const TypeInfo* t = this; t; t = t->base()) add(add, t);
    return out;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base()) {
        // Comparing addresses is enough, since entry() keeps one record per C++ type.
        if (t == &other) return true;
    }
    auto ifs = interfaces();
    return std::find(ifs.begin(), ifs.end(), &other) != ifs.end();
}

bool TypeInfo::isA(std::type_index other) const {
    if (const TypeInfo* t = TypeRegistry::find(other)) return isA(*t);
    return cpp == other;
}

// The search starts at the type itself, so a derived field hides a base field of the same name.
const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::findOperation(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& o : t->operations)
            if (o.name == n) return &o;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base()) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    // For C deriving from B deriving from A the chain is C, B, A; walking it backwards lists A's
    // fields first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

namespace detail {
void throwArgumentMismatch(const std::string& op, ArgKind wanted) {
    // The order must follow ArgKind, whose value is the index: Int is 2, giving "an int".
    static const char* names[] = {"no argument", "a bool", "an int", "a float", "a string", "an object"};
    throw std::invalid_argument("operation " + op + " takes " + names[int(wanted)]);
}
}  // namespace detail

}  // namespace skipper
