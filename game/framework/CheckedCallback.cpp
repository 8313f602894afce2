/*
 * Builds the two exceptions a checked call can end in: a wrong argument type, and a failure inside
 * the callback itself.
 */
#include "game/framework/CheckedCallback.h"

#include <stdexcept>
#include <string>

#include "engine/core/Handle.h"
#include "game/framework/CallbackError.h"

namespace Packages::LifetimeManagement {

namespace {
std::string nameOf(const std::type_info& t) { return skipper::detail::prettyTypeName(t.name()); }
}  // namespace

void CheckedCallback::throwMismatch(const std::type_info& wanted, const FrameworkObject& object) {
    throw std::invalid_argument("Lifetime: a callback taking " + nameOf(wanted) + " cannot be called with " +
                                nameOf(typeid(object)) + ", which is not one (is its registered type list right?)");
}

void CheckedCallback::throwWrapped(const std::type_info& wanted) {
    try {
        // Raises the exception being handled again so the clauses below can read its type; with
        // none in flight this would end in std::terminate. Throwing CallbackError from within a
        // clause lets its nested_exception base capture the original.
        throw;
    } catch (const std::exception& e) {
        throw CallbackError("Lifetime: a callback taking " + nameOf(wanted) + " threw " + nameOf(typeid(e)) + ": " +
                            e.what());
    } catch (...) {
        throw CallbackError("Lifetime: a callback taking " + nameOf(wanted) + " threw an unknown exception");
    }
}

}  // namespace Packages::LifetimeManagement
