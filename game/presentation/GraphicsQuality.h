#pragma once
// The graphics setting, kept with the progress ("graphicsQuality"): low draws the plain picture,
// high adds the sun's shadows and the foam of wakes. With it goes the render scale (RenderScale).
// A first run has neither yet: it plays on high at full scale (at 70 % in a window so large that
// full scale would go through a copy, RenderDevice::fullScaleIsCopied), measures the frame time of
// its first seconds past the loading screen and keeps the fullest picture that the measurement says
// holds 60 frames a second (high at 100, 85 or 70 %, else low at 100 down to 50 %), so a slow
// phone or a big screen settles on its own. A setting already stored (or chosen by the player
// meanwhile) stands; only what is missing is chosen.
#include <optional>

#include "engine/core/Engine.h"
#include "engine/render/RenderDevice.h"

class GraphicsQuality final : public skipper::Subsystem {
public:
    static constexpr double kWarmUpSeconds = 0.5;  // first frames of a scene upload and build
    static constexpr double kSampleSeconds = 3.0;
    // A frame's budget: 60 a second. The setting measured itself holds a little over it: a display
    // whose vsync holds it at 16.7 ms measures so, and nothing shows it would draw faster; a
    // predicted one must keep the budget itself, or a first run would settle at 55.
    static constexpr double kTargetFrameSeconds = 1.0 / 60.0;
    static constexpr double kMeasuredHoldsSeconds = 1.0 / 55.0;
    // What the choice assumes of a frame, fitted to BM_LevelRenderScale and BM_LevelLookSideBySide
    // on llvmpipe: the share that does not shrink with the pixels drawn (simulation, vertices,
    // the overview, the shadow map, the UI), what drawing at a scale adds (the scaled picture must
    // be finished before it can be spread over the window, so the rasterizer's work no longer
    // overlaps the rest: a quarter of a frame there, less on a GPU), and high's time over low's
    // (1.13 to 1.21 at 1280 x 720, 1.5 at 2400 x 1080).
    static constexpr double kFixedShare = 0.33;
    static constexpr double kScaledOverhead = 0.25;
    static constexpr double kHighOverLow = 1.3;
    static constexpr int kCopiedMeasureScale = 70;

    struct Choice {
        skipper::RenderQuality quality;
        int scalePercent;
        bool operator==(const Choice&) const = default;
    };

    // Puts the stored settings in place, `forced` ones (stored too) if given, and measures for
    // whatever is still missing unless `measure` is off (headless: no frame time to go by).
    static void install(std::optional<skipper::RenderQuality> forced = std::nullopt,
                        std::optional<int> forcedScale = std::nullopt, bool measure = true, bool largeWindow = false);
    // The stored setting; none when absent, or (with a warning naming the key) when the stored
    // value is neither 0 nor 1 (it is then measured again and overwritten).
    static std::optional<skipper::RenderQuality> stored();
    // Stores and applies; a measurement under way goes on for the render scale alone.
    static void set(skipper::RenderQuality quality);
    // The same for the render scale (RenderScale::set); the measurement goes on for the quality.
    static void setScale(int percent);
    // What a mean frame time measured at `measured` asks for, keeping a given quality or scale.
    static Choice choose(double meanFrameSeconds, Choice measured, std::optional<skipper::RenderQuality> quality,
                         std::optional<int> scalePercent);
    // The frame time `measured` predicts for `wanted`.
    static double predict(double meanFrameSeconds, Choice measured, Choice wanted);

    std::string_view place() const override { return "services"; }
    void serviceFrame(float realDelta) override;
    bool measuring() const { return measuring_; }
    // A first run's measurement is under way for the quality, or for the render scale (that
    // setting may still change on its own).
    static bool measuringNow();
    static bool measuringScaleNow();

private:
    void measure();
    void applyMeasuredScale(bool fullScaleCopied);

    bool measuring_ = false;
    bool measureMissing_ = true;
    std::optional<skipper::RenderQuality> quality_;  // kept: chosen, stored or the player's
    std::optional<int> scale_;
    int measuredScale_ = 100;  // the scale the frames being measured are drawn at
    bool windowSeen_ = false;
    bool largeWindow_ = false;  // what the window to come will be, until its first frame shows it
    double warmed_ = 0, sampled_ = 0;
    int frames_ = 0;
};
