/*
 * Keeps the table through which handles find live objects. An Object takes a slot when constructed
 * and returns it when destroyed with the generation raised, so ids given out before no longer
 * match. The helpers in detail serve Handle with lasting labels, readable type names and the fault
 * for an absent target.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Handle.h"

namespace skipper {

namespace {
struct Slot {
    Object* object = nullptr;
    // Starts at 1 because generation 0 in an ObjectId means never set.
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> free;
    size_t live = 0;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    Table& t = table();
    uint32_t index;
    // The slot freed last is reused first. If {3, 1} was destroyed, the next object becomes {3,
    // 2}, and a handle still holding {3, 1} looks up as null.
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = uint32_t(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    Table& t = table();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    ++s.generation;  // every handle to this slot now reads as absent
    t.free.push_back(id_.index);
    --t.live;
}

std::string Object::describe() const { return detail::prettyTypeName(typeid(*this).name()); }

Object* Object::lookup(ObjectId id) {
    if (id.generation == 0) return nullptr;
    const Table& t = table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::liveCount() { return table().live; }

namespace detail {

// Set elements do not move on a rehash and none is erased, so the pointer stays valid; equal texts
// share one.
const std::string* internLabel(std::string_view text) {
    static std::unordered_set<std::string> labels;
    return &*labels.emplace(text).first;
}

const char* prettyTypeName(const char* mangled) {
    // Keyed by the pointer, not the text; a second pointer to an equal name merely adds another
    // entry.
    static std::unordered_map<const char*, std::string> cache;
    auto it = cache.find(mangled);
    if (it != cache.end()) return it->second.c_str();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && d ? d.get() : mangled;
    return cache.emplace(mangled, std::move(name)).first->second.c_str();
}

void throwAbsent(ObjectId id, const std::string* label, const char* typeName) {
    if (label) throw ReferenceFault(*label);
    std::string what = prettyTypeName(typeName);
    if (what == "skipper::SceneObject") what = "object";
    if (id.generation == 0) throw ReferenceFault("reference to " + what + " is not set");
    throw ReferenceFault("referenced " + what + " was destroyed");
}

}  // namespace detail
}  // namespace skipper
