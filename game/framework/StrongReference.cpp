/*
 * Builds and compares references to framework objects. An engine object is tracked by its id; a
 * generation of 0 marks any other object, which needs a shared owner to be held.
 */
#include "game/framework/StrongReference.h"

#include <stdexcept>
#include <string>

#include "engine/core/Handle.h"

namespace Packages {

skipper::ObjectId StrongReference::engineIdOf(const FrameworkObject* object) {
    auto* engineObject = dynamic_cast<const skipper::Object*>(object);
    return engineObject ? engineObject->id() : skipper::ObjectId{};
}

void StrongReference::requireObject(const FrameworkObject* object, const char* where) {
    if (!object) throw std::invalid_argument(std::string(where) + ": the object is null");
}

StrongReference StrongReference::to(FrameworkObject* object, const char* where) {
    requireObject(object, where);
    StrongReference r;
    r.object_ = object;
    // Kept so that describe can name the type after the object is gone.
    r.type_ = &typeid(*object);
    r.engineId_ = engineIdOf(object);
    if (r.engineId_.generation == 0) {
        // Yields null instead of throwing when no shared_ptr owns the object, which leads to the
        // fuller message below.
        r.hold_ = object->weak_from_this().lock();
        if (!r.hold_)
            throw std::invalid_argument(std::string(where) + ": " + skipper::detail::prettyTypeName(r.type_->name()) +
                                        " is neither owned by a std::shared_ptr nor an engine component, so it "
                                        "cannot be held; create it with std::make_shared");
    }
    return r;
}

// Reads the id from `object` itself, so a non-null argument must still be live.
bool StrongReference::refersTo(const FrameworkObject* object) const {
    return object_ == object && engineId_ == engineIdOf(object);
}

std::string StrongReference::describe() const {
    if (alive() && engineId_.generation != 0) return skipper::Object::lookup(engineId_)->describe();
    return skipper::detail::prettyTypeName(type_ ? type_->name() : typeid(void).name());
}

}  // namespace Packages
