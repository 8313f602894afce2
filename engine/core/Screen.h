#pragma once
// The screen the game is shown on: its size in pixels and density. The platform sets it; the
// renderer, the canvas and the game's controls read it.

namespace skipper {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Pixels per inch as the platform reports it; may be 0.
    static float dpi() { return dpi_; }
    static void set(int w, int h, float dpi) {
        width_ = w;
        height_ = h;
        dpi_ = dpi;
    }

private:
    static inline int width_ = 1280, height_ = 720;
    static inline float dpi_ = 0;
};

}  // namespace skipper
