#pragma once
// A callback that knows what it calls: a target object and a member function, or a free function.
// Two delegates are equal when they call the same method on the same object (or the same free
// function), which is what unsubscribing and the duplicate test need; std::function cannot compare.
#include <cstring>
#include <functional>
#include <type_traits>

namespace Packages {

template <class Signature>
class Delegate;

template <class... Args>
class Delegate<void(Args...)> {
public:
    Delegate() = default;
    Delegate(void (*function)(Args...)) : thunk_(function ? &callFunction : nullptr) { store(function); }
    // `target` may be of a class derived from the method's class.
    template <class T, class C, class = std::enable_if_t<std::is_convertible_v<T*, C*>>>
    Delegate(T* target, void (C::*method)(Args...))
        : target_(static_cast<C*>(target)), thunk_(target && method ? &callMethod<C> : nullptr) {
        store(method);
    }

    void operator()(Args... args) const {
        if (!thunk_) throw std::bad_function_call();
        thunk_(target_, method_, std::forward<Args>(args)...);
    }

    explicit operator bool() const { return thunk_ != nullptr; }
    // The object the delegate calls, none for a free function.
    const void* target() const { return target_; }

    bool operator==(const Delegate& o) const {
        return target_ == o.target_ && thunk_ == o.thunk_ && std::memcmp(method_, o.method_, sizeof method_) == 0;
    }

private:
    struct Probe {
        void f();
    };
    // A member function pointer is the largest callable we keep (two words on this ABI).
    using Thunk = void (*)(void*, const unsigned char*, Args...);

    template <class M>
    void store(M m) {
        static_assert(sizeof(M) <= sizeof(method_), "member function pointer larger than expected");
        std::memcpy(method_, &m, sizeof m);
    }
    template <class M>
    static M load(const unsigned char* bytes) {
        M m;
        std::memcpy(&m, bytes, sizeof m);
        return m;
    }
    static void callFunction(void*, const unsigned char* bytes, Args... args) {
        load<void (*)(Args...)>(bytes)(std::forward<Args>(args)...);
    }
    template <class C>
    static void callMethod(void* target, const unsigned char* bytes, Args... args) {
        (static_cast<C*>(target)->*load<void (C::*)(Args...)>(bytes))(std::forward<Args>(args)...);
    }

    void* target_ = nullptr;
    alignas(void*) unsigned char method_[sizeof(void(Probe::*)())] = {};
    Thunk thunk_ = nullptr;
};

}  // namespace Packages
