/*
 * Puts the items in drawing order by sorting small depth-and-pointer keys and copying the items
 * once into a new list, after which firstTransparent() can find where blending starts.
 */
#include "engine/render/DrawQueue.h"

#include <algorithm>

namespace skipper {

void DrawQueue::sort(const glm::mat4& view) {
    struct Keyed {
        float depth;
        const DrawItem* item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(items_.size());
    // The model matrix's fourth column is the object's origin. The pointers reach into items_, so
    // it stays untouched until the sorted copy is complete.
    for (const DrawItem& item : items_) keyed.push_back({(view * item.model[3]).z, &item});

    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.item->transparent != b.item->transparent) return !a.item->transparent;
        if (a.item->order != b.item->order) return a.item->order < b.item->order;
        return a.item->transparent ? a.depth > b.depth : a.depth < b.depth;
    });

    std::vector<DrawItem> sorted;
    sorted.reserve(items_.size());
    for (const Keyed& k : keyed) sorted.push_back(*k.item);
    items_ = std::move(sorted);
}

size_t DrawQueue::firstTransparent() const {
    const auto it = std::find_if(items_.begin(), items_.end(), [](const DrawItem& i) { return i.transparent; });
    return size_t(it - items_.begin());
}

}  // namespace skipper
