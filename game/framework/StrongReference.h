#pragma once
// How the framework holds an object it is given. An object owned by a std::shared_ptr is kept
// alive, as the framework promises; an engine component is owned by its scene object and cannot be
// kept alive, so it is watched through its generational id and a destroyed one is noticed instead
// of being called. An object that is neither could vanish under the framework; it is refused.
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Object.h"
#include "game/framework/FrameworkObject.h"

namespace Packages {

class StrongReference {
public:
    // Throws std::invalid_argument saying what and where for a null or unholdable object.
    static StrongReference to(FrameworkObject* object, const char* where);
    // Fails the same way for null; the identity of a live object for comparisons.
    static void requireObject(const FrameworkObject* object, const char* where);

    FrameworkObject* get() const { return object_; }
    skipper::ObjectId engineId() const { return engineId_; }
    // False only for an engine object that has been destroyed.
    bool alive() const { return engineId_.generation == 0 || skipper::Object::lookup(engineId_) != nullptr; }
    // The same live object (an engine object at a reused address is another object).
    bool refersTo(const FrameworkObject* object) const;
    bool sameAs(const StrongReference& o) const { return object_ == o.object_ && engineId_ == o.engineId_; }
    // What the object was, for faults about it once it is gone: "Brev::AdController on 'Ads'".
    std::string describe() const;

    // Gives up the hold, for the caller to release when it is safe to.
    std::shared_ptr<FrameworkObject> release() { return std::move(hold_); }

private:
    static skipper::ObjectId engineIdOf(const FrameworkObject* object);

    FrameworkObject* object_ = nullptr;
    std::shared_ptr<FrameworkObject> hold_;
    skipper::ObjectId engineId_;
    const std::type_info* type_ = nullptr;
};

}  // namespace Packages
