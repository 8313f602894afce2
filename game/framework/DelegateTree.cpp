/*
 * Defines the shared work list and builds a node from its registered type.
 */
#include "game/framework/DelegateTree.h"

namespace Packages::LifetimeManagement {

std::vector<DelegateTree*> DelegateTree::ChildsInvoking;

DelegateTree::DelegateTree(const skipper::TypeInfo& t) : type(&t) {
    // Keeps what follows the last ':' or '.', so "A::B" gives "B".
    size_t cut = t.name.find_last_of(":.");
    name = cut == std::string::npos ? t.name : t.name.substr(cut + 1);
}

}  // namespace Packages::LifetimeManagement
