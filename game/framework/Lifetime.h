#pragma once
// The process-wide lifetime registry. Objects report their construction, initialisation and
// disposal; code registers callbacks for a class or an interface M and hears of every object whose
// class is exactly M, or that implements M when M is an interface (not of classes derived from a
// class M). It also keeps the live (initialised, not yet disposed) objects of each class, which
// GetCached and GetCachedList find for M and every type below it.
//
// The registry learns the program's types once, when it is created, from the type registry: a class
// takes part if it is registered with SKIPPER_TYPE and implements a lifetime interface. Using a type
// that has no node in the tree fails with std::out_of_range.
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/framework/Delegate.h"
#include "game/framework/DelegateTree.h"
#include "game/framework/ILifetimeConstructable.h"
#include "game/framework/ILifetimeDisposable.h"
#include "game/framework/ILifetimeInitializable.h"

namespace Packages::LifetimeManagement {

class Lifetime final : public skipper::Behaviour {
public:
    template <class M>
    using Callback = Delegate<void(M&)>;

    template <class M>
    static void AddConstructedCallback(Callback<M> callback) {
        (node(typeid(M), "AddConstructedCallback").constructedDelegate).Subscribe(CheckedCallback(callback));
    }
    template <class M>
    static void AddInitializedCallback(Callback<M> callback) {
        (node(typeid(M), "AddInitializedCallback").initializedDelegate).Subscribe(CheckedCallback(callback));
    }
    template <class M>
    static void AddDisposedCallback(Callback<M> callback) {
        (node(typeid(M), "AddDisposedCallback").disposedDelegate).Subscribe(CheckedCallback(callback));
    }
    // Each removes one equal subscription, the last one; nothing if there is none.
    template <class M>
    static void RemoveConstructedCallback(Callback<M> callback) {
        (node(typeid(M), "RemoveConstructedCallback").constructedDelegate).Unsubscribe(CheckedCallback(callback));
    }
    template <class M>
    static void RemoveInitializedCallback(Callback<M> callback) {
        (node(typeid(M), "RemoveInitializedCallback").initializedDelegate).Unsubscribe(CheckedCallback(callback));
    }
    template <class M>
    static void RemoveDisposedCallback(Callback<M> callback) {
        (node(typeid(M), "RemoveDisposedCallback").disposedDelegate).Unsubscribe(CheckedCallback(callback));
    }

    // Either callback may be absent. With useCached, the initialised-callback is also called at once
    // with every live object of M and below, in GetCachedList order, so a late subscriber misses none.
    template <class M>
    static void AddCallbacks(Callback<M> initialized, Callback<M> disposed, bool useCached) {
        node(typeid(M), "AddCallbacks");
        if (initialized) AddInitializedCallback<M>(initialized);
        if (disposed) AddDisposedCallback<M>(disposed);
        if (useCached && initialized)
            for (M* object : GetCachedList<M>()) initialized(*object);
    }
    template <class M>
    static void RemoveCallbacks(Callback<M> initialized, Callback<M> disposed) {
        node(typeid(M), "RemoveCallbacks");
        if (initialized) RemoveInitializedCallback<M>(initialized);
        if (disposed) RemoveDisposedCallback<M>(disposed);
    }

    // The first live object of M, else of the types below it, breadth first; null if there is none.
    template <class M>
    static M* GetCached() {
        return dynamic_cast<M*>(firstCached(typeid(M)));
    }
    // Appends the live objects of M, then of the types below it, breadth first. A type reachable
    // along several paths contributes its objects once per path.
    template <class M>
    static void GetCachedList(std::vector<M*>& list) {
        collectCached(
            typeid(M),
            [](void* out, FrameworkObject& object) {
                if (auto* m = dynamic_cast<M*>(&object)) static_cast<std::vector<M*>*>(out)->push_back(m);
            },
            &list);
    }
    template <class M>
    static std::vector<M*> GetCachedList() {
        std::vector<M*> list;
        GetCachedList<M>(list);
        return list;
    }

    // Called by the objects themselves, once per moment (LifetimeBehaviour does it).
    static void OnConstructed(ILifetimeConstructable& object);
    static void OnInitialized(ILifetimeInitializable& object);
    static void OnDisposed(ILifetimeDisposable& object);

    // The singleton claim.
    void onCreate() override;

private:
    using Moment = Event<CheckedCallback, Lifetime> DelegateTree::*;
    enum class CacheChange { None, Add, Remove };
    using TypeList = std::vector<const skipper::TypeInfo*>;

    // The live registry; else the first one in the loaded scenes; else a new object "Lifetime".
    static skipper::Handle<Lifetime> Instance();
    static DelegateTree& node(std::type_index type, const char* where);
    static void notify(FrameworkObject& object, Moment moment, CacheChange change, const char* where);
    static FrameworkObject* firstCached(std::type_index type);
    static void collectCached(std::type_index type, void (*append)(void*, FrameworkObject&), void* list);

    void ScanTypes();
    DelegateTree* AddTreeType(const skipper::TypeInfo* type);
    // True when any present element of `array` is one of `candidates`.
    static bool Contains(const TypeList& array, const TypeList& candidates);

    static skipper::Handle<Lifetime> _instance;

    // Lifetime-relevant types in order of entry, each with the types below it; absent until the scan.
    std::optional<std::vector<std::pair<const skipper::TypeInfo*, TypeList>>> availableTypes;
    std::unordered_map<const skipper::TypeInfo*, std::unique_ptr<DelegateTree>> delegateTrees;
};

}  // namespace Packages::LifetimeManagement
