#pragma once
// One node of the lifetime registry's type tree: a lifetime class or an interface met while
// building it, with the callbacks registered for the type and, for a class, its live objects.
#include <string>
#include <vector>

#include "engine/reflect/TypeRegistry.h"
#include "game/framework/CheckedCallback.h"
#include "game/framework/Event.h"
#include "game/framework/StrongReference.h"

namespace Packages::LifetimeManagement {

class Lifetime;

class DelegateTree {
public:
    explicit DelegateTree(const skipper::TypeInfo& type);

    std::string name;  // the type's simple name
    const skipper::TypeInfo* type;
    // A class: every interface it implements, in the order of its complete interface list.
    // An interface: the interfaces it extends.
    std::vector<DelegateTree*> interfaces;
    // A class: the classes derived from it in one step. An interface: every class that
    // implements it and every interface that extends it. In order of creation.
    std::vector<DelegateTree*> childs;
    // Objects of exactly this class reported initialised and not yet disposed, oldest first.
    std::vector<StrongReference> cache;
    Event<CheckedCallback, Lifetime> constructedDelegate;
    Event<CheckedCallback, Lifetime> initializedDelegate;
    Event<CheckedCallback, Lifetime> disposedDelegate;

    // The one work list every walk over the tree reuses (walks never overlap).
    static std::vector<DelegateTree*> ChildsInvoking;
};

}  // namespace Packages::LifetimeManagement
