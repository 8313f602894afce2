#pragma once
// The render scale, kept with the progress ("renderScale", in percent): the 3D view drawn at
// 100, 85, 70 or 50 % of the window's pixels a side and scaled up, the UI always at full size.
// A big screen on a slow machine holds its frame rate so; the first run chooses it with the
// graphics setting (GraphicsQuality), the menu's entry (RenderScaleSwitch) steps through it.
#include <array>
#include <optional>

class RenderScale {
public:
    static constexpr std::array<int, 4> kSteps{100, 85, 70, 50};

    static bool isStep(int percent);
    // The stored scale; none when absent, or (with a warning naming the key and the value) when
    // the stored value is not one of the steps (it is then measured again and overwritten).
    static std::optional<int> stored();
    // Stores and applies a step; throws std::invalid_argument for anything else.
    static void set(int percent);
    // Applies without storing (a measurement's own frames).
    static void apply(int percent);
    // The step in use now.
    static int current();
    // The step after this one, from 100 down to 50 and round to 100 again.
    static int next(int percent);
};
