#pragma once
// The graphics setting, kept with the progress ("graphicsQuality"): low draws the plain picture,
// high adds the sun's shadows and the foam of wakes. A first run has no setting yet: it plays on
// high, measures the frame time of its first seconds past the loading screen and keeps high only
// if the machine held 50 frames a second, so a slow phone drops to low on its own.
#include <optional>

#include "engine/core/Engine.h"
#include "engine/render/RenderDevice.h"

class GraphicsQuality final : public skipper::Subsystem {
public:
    static constexpr double kWarmUpSeconds = 0.5;  // first frames of a scene upload and build
    static constexpr double kSampleSeconds = 3.0;
    static constexpr double kHighFrameSeconds = 1.0 / 50.0;

    // Puts the stored setting in place, `forced` (stored too) if given, or starts measuring.
    static void install(std::optional<skipper::RenderQuality> forced = std::nullopt);
    // The stored setting; none when absent, or (with a warning naming the key) when the stored
    // value is neither 0 nor 1 (it is then measured again and overwritten).
    static std::optional<skipper::RenderQuality> stored();
    // Stores and applies.
    static void set(skipper::RenderQuality quality);
    // What a measured mean frame time asks for.
    static skipper::RenderQuality choose(double meanFrameSeconds);

    std::string_view place() const override { return "services"; }
    void serviceFrame(float realDelta) override;
    bool measuring() const { return measuring_; }
    // A first run's measurement is under way (the setting may still change on its own).
    static bool measuringNow();

private:
    bool measuring_ = false;
    double warmed_ = 0, sampled_ = 0;
    int frames_ = 0;
};
