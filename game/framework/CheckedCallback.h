#pragma once
// A callback registered for one type M, callable with any framework object: the call checks that
// the object is an M (a mismatch fails with std::invalid_argument) and hands it over as an M.
// An exception from the callback itself comes out wrapped in a CallbackError.
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "game/framework/Delegate.h"
#include "game/framework/FrameworkObject.h"

namespace Packages::LifetimeManagement {

class CheckedCallback {
public:
    CheckedCallback() = default;
    template <class M>
    CheckedCallback(const Delegate<void(M&)>& callback) : call_(callback ? &callAs<M> : nullptr) {
        static_assert(sizeof callback == sizeof bytes_ && std::is_trivially_copyable_v<Delegate<void(M&)>>);
        std::memcpy(bytes_, &callback, sizeof callback);
    }

    void operator()(FrameworkObject& object) const { call_(bytes_, object); }
    explicit operator bool() const { return call_ != nullptr; }
    // Same argument type, same target, same method.
    bool operator==(const CheckedCallback& o) const {
        return call_ == o.call_ && std::memcmp(bytes_, o.bytes_, sizeof bytes_) == 0;
    }

private:
    template <class M>
    static void callAs(const unsigned char* bytes, FrameworkObject& object) {
        M* argument = dynamic_cast<M*>(&object);
        if (!argument) throwMismatch(typeid(M), object);
        Delegate<void(M&)> callback;
        std::memcpy(&callback, bytes, sizeof callback);
        try {
            callback(*argument);
        } catch (...) {
            throwWrapped(typeid(M));
        }
    }
    [[noreturn]] static void throwMismatch(const std::type_info& wanted, const FrameworkObject& object);
    // Inside a handler: wraps the exception being handled.
    [[noreturn]] static void throwWrapped(const std::type_info& wanted);

    alignas(void*) unsigned char bytes_[sizeof(Delegate<void(FrameworkObject&)>)] = {};
    void (*call_)(const unsigned char*, FrameworkObject&) = nullptr;
};

}  // namespace Packages::LifetimeManagement
