#pragma once
// A generational handle: knows when its target is gone. Using an absent handle throws a
// ReferenceFault whose message names what was missing.
#include <compare>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/ReferenceFault.h"

namespace skipper {

namespace detail {
// Interned descriptions of what an absent handle was meant to reach; addresses stay valid.
const std::string* internLabel(std::string_view text);
[[noreturn]] void throwAbsent(ObjectId id, const std::string* label, const char* typeName);
const char* prettyTypeName(const char* mangled);
}  // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* target) : id_(target ? target->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : id_(other.id()), label_(other.label()) {}

    // An empty handle that explains itself when used: "no object named \"CanvasGame\"".
    static Handle missing(std::string_view description) {
        Handle h;
        h.label_ = detail::internLabel(description);
        return h;
    }

    T* get() const { return static_cast<T*>(Object::lookup(id_)); }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* p = get();
        if (!p) detail::throwAbsent(id_, label_, typeid(T).name());
        return *p;
    }

    // A checked cast to a derived type: absent if the target is not a U.
    template <class U>
    Handle<U> as() const {
        return Handle<U>(dynamic_cast<U*>(get()));
    }

    ObjectId id() const { return id_; }
    const std::string* label() const { return label_; }
    void setLabel(std::string_view description) { label_ = detail::internLabel(description); }
    bool isSet() const { return id_.generation != 0; }

    template <class U>
    bool operator==(const Handle<U>& o) const {
        return get() == o.get() && (get() || id_ == o.id());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    ObjectId id_;
    const std::string* label_ = nullptr;
};

}  // namespace skipper
