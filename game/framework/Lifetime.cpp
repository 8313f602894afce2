/*
 * Turns the type registry into a tree of nodes for lifetime classes and interfaces, and routes the
 * objects' announcements through it. Instance finds or makes the registry and sees that ScanTypes
 * has run before a lookup uses the tree. notify takes the node of the object's exact class,
 * updates its cache, then calls the subscribers of the class and of its interfaces. The cached
 * lookups walk down from a node through its childs, sharing one static work list.
 */
#include "game/framework/Lifetime.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/ILifetime.h"

namespace Packages::LifetimeManagement {

skipper::Handle<Lifetime> Lifetime::_instance;

namespace {
using skipper::TypeInfo;

bool has(const std::vector<const TypeInfo*>& list, const TypeInfo* t) {
    return std::find(list.begin(), list.end(), t) != list.end();
}
// Class derivation only: interfaces never derive from classes.
bool derivesFrom(const TypeInfo* type, const TypeInfo* ancestor) {
    // The walk starts at the base, so a type does not derive from itself; ScanTypes adds the type
    // separately.
    for (const TypeInfo* b = type->base(); b; b = b->base())
        if (b == ancestor) return true;
    return false;
}
// Passes over entries whose engine object has been destroyed, and leaves them in the cache.
FrameworkObject* firstLive(const DelegateTree& n) {
    for (const StrongReference& r : n.cache)
        if (r.alive()) return r.get();
    return nullptr;
}
}  // namespace

// ---- the singleton ----

skipper::Handle<Lifetime> Lifetime::Instance() {
    if (!_instance) _instance = skipper::Scene::findObjectOfType<Lifetime>();
    if (!_instance) _instance = skipper::SceneObject::create("Lifetime")->addComponent<Lifetime>();
    // An instance found or added above may not have run its onCreate yet, so the scan is done here
    // on demand and onCreate then skips it.
    if (!_instance->availableTypes) _instance->ScanTypes();
    return _instance;
}

void Lifetime::onCreate() {
    // A second registry takes its whole scene object down with it. One that Instance stored before
    // this hook ran passes the test and still gets marked to survive scene loads.
    if (_instance && _instance.get() != this) {
        skipper::SceneObject::destroy(object());
        return;
    }
    _instance = this;
    object()->markSurvivesSceneLoads();
    if (!availableTypes) ScanTypes();
}

// ---- the type scan and the tree ----

bool Lifetime::Contains(const TypeList& array, const TypeList& candidates) {
    for (const TypeInfo* a : array)
        if (a && has(candidates, a)) return true;
    return false;
}

void Lifetime::ScanTypes() {
    availableTypes.emplace();
    const TypeList lifetimeInterfaces = {&skipper::TypeRegistry::ensure<ILifetime>(),
                                         &skipper::TypeRegistry::ensure<ILifetimeConstructable>(),
                                         &skipper::TypeRegistry::ensure<ILifetimeInitializable>(),
                                         &skipper::TypeRegistry::ensure<ILifetimeDisposable>()};

    // Every type that implements a lifetime interface, each followed by its interfaces not yet listed.
    TypeList list;
    for (const TypeInfo* type : skipper::TypeRegistry::all()) {
        TypeList interfaces = type->interfaces();
        // The test reads the type's interface list, not the type itself: ILifetimeConstructable
        // lists just ILifetimeBase, so it enters through a type that implements it.
        if (!Contains(interfaces, lifetimeInterfaces)) continue;
        list.push_back(type);
        for (const TypeInfo* i : interfaces)
            if (!has(list, i)) list.push_back(i);
    }

    for (const TypeInfo* type : list) {
        TypeList below;
        // An interface gets the types that list it, without itself; a class gets itself first,
        // then its descendants. So LifetimeBehaviour's entry starts with LifetimeBehaviour, while
        // ILifetime's does not hold ILifetime.
        if (type->isInterface) {
            for (const TypeInfo* u : list)
                if (u != type && has(u->interfaces(), type)) below.push_back(u);
        } else {
            below.push_back(type);
            for (const TypeInfo* u : list)
                if (derivesFrom(u, type)) below.push_back(u);
        }
        // The list can hold a type twice: ILifetime may be pulled in by a class and pushed again
        // at its own turn. The first entry stands.
        bool known = std::any_of(availableTypes->begin(), availableTypes->end(),
                                 [&](const auto& entry) { return entry.first == type; });
        if (!known) availableTypes->emplace_back(type, std::move(below));
    }

    for (const auto& entry : *availableTypes) AddTreeType(entry.first);
}

// Returns the type's node, on first sight making it and, by recursion, those of its base and
// interfaces. A node is linked to its relatives just once, when it is made, so a repeated call
// adds no duplicate childs. The map may rehash during the recursion, but the nodes are held by
// pointer and stay where they are.
DelegateTree* Lifetime::AddTreeType(const TypeInfo* type) {
    TypeList interfaces = type->interfaces();
    // A class without the marker interface gets no node, which ends the climb through its bases;
    // an interface is let through whatever it lists.
    if (!type->isInterface && !has(interfaces, &skipper::TypeRegistry::ensure<ILifetimeBase>())) return nullptr;
    if (auto it = delegateTrees.find(type); it != delegateTrees.end()) return it->second.get();

    // Entered before its relatives are ensured, so that a cycle ends here.
    DelegateTree* n = (delegateTrees[type] = std::make_unique<DelegateTree>(*type)).get();
    if (const TypeInfo* base = type->base())
        if (DelegateTree* baseNode = AddTreeType(base)) baseNode->childs.push_back(n);
    for (const TypeInfo* i : interfaces) {
        DelegateTree* interfaceNode = AddTreeType(i);
        if (!interfaceNode) continue;  // a class listed as an interface by mistake
        interfaceNode->childs.push_back(n);
        n->interfaces.push_back(interfaceNode);
    }
    return n;
}

// ---- lookups and notifications ----

DelegateTree& Lifetime::node(std::type_index type, const char* where) {
    Lifetime& registry = *Instance();
    const TypeInfo* info = skipper::TypeRegistry::find(type);
    // An unregistered type and a registered one without a node both give end(), so one throw
    // serves both.
    auto it = info ? registry.delegateTrees.find(info) : registry.delegateTrees.end();
    if (it == registry.delegateTrees.end())
        throw std::out_of_range(std::string("Lifetime::") + where + ": " +
                                (info ? info->name : std::string(skipper::detail::prettyTypeName(type.name()))) +
                                " has no type node; only classes registered with SKIPPER_TYPE that implement a "
                                "lifetime interface, and their interfaces, have one");
    return *it->second;
}

// The cache changes before the callbacks run: an initialised-callback already finds the object
// through GetCachedList, a disposed-callback no longer does. The node comes from the dynamic type,
// so a derived class without its own node throws here even if its base has one.
void Lifetime::notify(FrameworkObject& object, Moment moment, CacheChange change, const char* where) {
    DelegateTree& n = node(typeid(object), where);
    // A disposed object the cache held alone stays alive until its notification is over.
    std::shared_ptr<FrameworkObject> released;
    if (change == CacheChange::Add) {
        n.cache.push_back(StrongReference::to(&object, where));
    } else if (change == CacheChange::Remove) {
        // An object disposed before it was initialised has no entry; its callbacks run all the
        // same.
        auto it =
            std::find_if(n.cache.begin(), n.cache.end(), [&](const StrongReference& r) { return r.refersTo(&object); });
        if (it != n.cache.end()) {
            released = it->release();
            n.cache.erase(it);
        }
    }
    (n.*moment).Invoke(object);
    for (DelegateTree* i : n.interfaces) (i->*moment).Invoke(object);
}

void Lifetime::OnConstructed(ILifetimeConstructable& object) {
    notify(object, &DelegateTree::constructedDelegate, CacheChange::None, "OnConstructed");
}
void Lifetime::OnInitialized(ILifetimeInitializable& object) {
    notify(object, &DelegateTree::initializedDelegate, CacheChange::Add, "OnInitialized");
}
void Lifetime::OnDisposed(ILifetimeDisposable& object) {
    notify(object, &DelegateTree::disposedDelegate, CacheChange::Remove, "OnDisposed");
}

// Breadth first over the types below, reusing the one work list.
FrameworkObject* Lifetime::firstCached(std::type_index type) {
    DelegateTree& n = node(type, "GetCached");
    if (FrameworkObject* found = firstLive(n)) return found;
    // The shared list serves one walk at a time; the loop calls no subscribers, so none of them
    // can start another walk inside it.
    auto& work = DelegateTree::ChildsInvoking;
    work.assign(n.childs.begin(), n.childs.end());
    FrameworkObject* found = nullptr;
    for (size_t head = 0; head < work.size() && !found; ++head) {
        DelegateTree* next = work[head];
        found = firstLive(*next);
        work.insert(work.end(), next->childs.begin(), next->childs.end());
    }
    work.clear();
    return found;
}

// The element type is erased here: append turns `list` back into the caller's vector and skips
// objects that are not an M.
void Lifetime::collectCached(std::type_index type, void (*append)(void*, FrameworkObject&), void* list) {
    DelegateTree& n = node(type, "GetCachedList");
    auto appendLive = [&](const DelegateTree& t) {
        for (const StrongReference& r : t.cache)
            if (r.alive()) append(list, *r.get());
    };
    appendLive(n);
    auto& work = DelegateTree::ChildsInvoking;
    work.assign(n.childs.begin(), n.childs.end());
    // With childs A and B, and C below A, the list grows from A, B to A, B, C, and objects come
    // out in that order. An index stays valid when the insert moves the storage.
    for (size_t head = 0; head < work.size(); ++head) {
        DelegateTree* next = work[head];
        appendLive(*next);
        work.insert(work.end(), next->childs.begin(), next->childs.end());
    }
    work.clear();
}

}  // namespace Packages::LifetimeManagement

SKIPPER_TYPE(Packages::LifetimeManagement::Lifetime, "Packages::LifetimeManagement::Lifetime") {
    type.base<skipper::Behaviour>();
}
