#pragma once

namespace skipper {

// A rectangle by its corner and size; which corner depends on the space it lives in.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Edges inclusive on all four sides.
    bool contains(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

}  // namespace skipper
