#pragma once
// Collects a view's draw items and puts them in drawing order:
// opaque items by drawing order, then front to back (fewer hidden pixels shaded);
// then transparent items by drawing order, then back to front (so blending composes).
// Items that tie keep the order they were added in.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawItem.h"

namespace skipper {

class DrawQueue {
public:
    void clear() { items_.clear(); }
    void add(const DrawItem& item) { items_.push_back(item); }
    size_t size() const { return items_.size(); }

    // `view` is the world-to-view matrix of a left-handed camera looking along +z, so an item's
    // distance is the view-space z of its origin.
    void sort(const glm::mat4& view);
    const std::vector<DrawItem>& items() const { return items_; }
    // Index of the first transparent item after sort() (size() if there is none).
    size_t firstTransparent() const;

private:
    std::vector<DrawItem> items_;
};

}  // namespace skipper
