#pragma once
// An ordered list of callbacks. The list is immutable and replaced as a whole on every change by a
// compare-and-swap retry loop, so a subscription never loses a concurrent one and a running
// invocation keeps the list it started with. Anyone subscribes and unsubscribes; only Owner raises
// or clears the event.
#include <atomic>
#include <memory>
#include <vector>

namespace Packages {

template <class Callback, class Owner = void>
class Event {
public:
    using List = std::vector<Callback>;

    // Appends; an absent callback changes nothing.
    void Subscribe(const Callback& callback) {
        if (!callback) return;
        replace([&](const List& current, List& next) {
            next = current;
            next.push_back(callback);
            return true;
        });
    }
    // Removes one equal subscription, the last one; nothing if there is none.
    void Unsubscribe(const Callback& callback) {
        replace([&](const List& current, List& next) {
            for (size_t i = current.size(); i-- > 0;) {
                if (!(current[i] == callback)) continue;
                next = current;
                next.erase(next.begin() + long(i));
                return true;
            }
            return false;
        });
    }
    bool HasSubscribers() const {
        auto list = list_.load();
        return list && !list->empty();
    }

private:
    friend Owner;

    // Appends unless an equal subscription is already there; false if it was.
    bool SubscribeOnce(const Callback& callback) {
        if (!callback) return false;
        bool added = false;
        replace([&](const List& current, List& next) {
            for (const Callback& c : current)
                if (c == callback) return added = false;
            next = current;
            next.push_back(callback);
            return added = true;
        });
        return added;
    }
    // Calls every subscriber in subscription order; an exception stops the rest and goes on.
    template <class... A>
    void Invoke(A&&... args) const {
        auto list = list_.load();
        if (!list) return;
        for (const Callback& c : *list) c(args...);
    }
    void Clear() { list_.store(nullptr); }

    template <class F>  // f(current, next) fills next and says whether anything changed
    void replace(F&& f) {
        static const List none;
        std::shared_ptr<const List> current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>();
            if (!f(current ? *current : none, *next)) return;
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }

#ifdef __EMSCRIPTEN__
    // The browser's C++ library has no atomic shared_ptr; the browser build has one thread.
    struct OneThreadList {
        std::shared_ptr<const List> value;
        std::shared_ptr<const List> load() const { return value; }
        void store(std::shared_ptr<const List> v) { value = std::move(v); }
        bool compare_exchange_weak(std::shared_ptr<const List>& expected, std::shared_ptr<const List> desired) {
            if (value != expected) {
                expected = value;
                return false;
            }
            value = std::move(desired);
            return true;
        }
    } list_;
#else
    std::atomic<std::shared_ptr<const List>> list_;
#endif
};

}  // namespace Packages
