#pragma once
// The renderables of one kind that have joined the renderer: each joins when enabled on an active
// object and leaves when disabled or destroyed. Kept in the order a walk of the scene meets them
// (their objects' creation, then the order of components on one object), so which sky is "the
// first" does not depend on which was enabled first. The frame reads these lists instead of
// looking through every object.
#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"

namespace skipper {

template <class T>
class Renderables {
public:
    void add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) != items_.end()) return;
        items_.insert(std::upper_bound(items_.begin(), items_.end(), item, sceneOrder), item);
    }
    void remove(T* item) { std::erase(items_, item); }

    // Drawn now: enabled on an active object, neither it nor its object being destroyed.
    static bool drawable(const T& item) {
        return item.isActiveAndEnabled() && !item.destroyPending() && !item.owner().destroyPending();
    }
    // The first drawable one, or null.
    const T* first() const {
        for (const T* item : items_)
            if (drawable(*item)) return item;
        return nullptr;
    }
    // Every drawable one, in scene order.
    std::vector<const T*> drawn() const {
        std::vector<const T*> out;
        for (const T* item : items_)
            if (drawable(*item)) out.push_back(item);
        return out;
    }

private:
    static bool sceneOrder(const T* a, const T* b) {
        const SceneObject &oa = a->owner(), &ob = b->owner();
        if (&oa != &ob) return oa.creationIndex() < ob.creationIndex();
        for (const auto& c : oa.components()) {
            if (c.get() == a) return c.get() != b;
            if (c.get() == b) return false;
        }
        return false;
    }

    std::vector<T*> items_;
};

}  // namespace skipper
