#pragma once
// The frame-time readout for players and testers: how long a frame takes in real time (the mean
// over the last half second) and what that makes a second, drawn at the top of the screen over
// everything else. The F key switches it on and off; `--show-fps` starts with it on.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace skipper {

class FrameTimeReadout final : public Subsystem {
public:
    explicit FrameTimeReadout(bool shown);
    ~FrameTimeReadout() override;
    FrameTimeReadout(const FrameTimeReadout&) = delete;
    FrameTimeReadout& operator=(const FrameTimeReadout&) = delete;

    std::string_view place() const override { return "platform"; }
    void serviceFrame(float realDelta) override;
    void guiBegin() override;

    bool shown() const { return shown_; }
    // "16.7 ms  60 fps"; empty until half a second of frames has been timed.
    const std::string& text() const { return text_; }

private:
    bool shown_;
    std::optional<std::chrono::steady_clock::time_point> last_;
    double gathered_ = 0;
    int frames_ = 0;
    std::string text_;
};

}  // namespace skipper
