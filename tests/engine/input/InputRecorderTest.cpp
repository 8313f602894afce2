// Input recorded frame by frame and played back from the script it wrote: every frame runs with
// the same touches, keys, mouse and time step as the one recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "support/World.h"

using namespace skipper;

namespace {
// Given to both the recorder and the playback. It is also the step used for a played frame when
// the script sets no other.
constexpr float kDt = 1.0f / 60;

// What a frame ran with, as text, so two runs compare line by line.
std::string seen() {
    const InputState& s = Input::state();
    std::string t;
    for (const Touch& touch : s.touches)
        t += "touch " + std::to_string(touch.fingerId) + " " + std::to_string(int(touch.phase)) + " " +
             std::to_string(touch.position.x) + "," + std::to_string(touch.position.y) + "; ";
    // Only keys with some state are listed: + for held, v for pressed and ^ for released in this
    // frame.
    for (size_t k = 0; k < size_t(Key::Count); ++k)
        if (s.held[k] || s.pressed[k] || s.released[k])
            t += std::string(keyName(Key(k))) + (s.held[k] ? "+" : "") + (s.pressed[k] ? "v" : "") +
                 (s.released[k] ? "^" : "") + " ";
    t += "mouse " + std::to_string(s.mousePosition.x) + "," + std::to_string(s.mousePosition.y) +
         (s.mouseHeld ? " held" : "") + (s.mouseDown ? " down" : "") + (s.mouseUp ? " up" : "");
    return t + " dt " + std::to_string(Time::unscaledDeltaTime());
}
}  // namespace

TEST(InputRecorder, PlaybackRunsEveryFrameWithWhatItWasRecordedWith) {
    std::vector<std::string> recorded;
    std::vector<float> deltas(40, kDt);
    // Two frames run at their own time step, so the script has to carry it for them.
    deltas[5] = 0.033f;
    deltas[21] = 0.0125f;
    std::string script;
    {
        // The block ends this World before the playback creates its own, as input and time are
        // reached through static calls.
        test::World world;
        InputRecorder recorder(kDt);
        for (int f = 0; f < 40; ++f) {
            ScriptedInput& in = world.input();
            if (f == 2) in.touchDown(3, {100.25f, 200.5f});
            if (f == 3 || f == 4) in.touchMove(3, {110.0f + float(f), 201});
            // One finger lifts and another lands in the same frame, so the script must keep both
            // events together.
            if (f == 6) in.touchUp(3, {113, 201});
            if (f == 6) in.touchDown(9, {5, 6});
            if (f == 8) in.keyDown(Key::W);
            if (f == 9) in.press(Key::Up);
            if (f == 14) in.keyUp(Key::W);
            if (f == 15) in.mouseMove({640.5f, 360});
            if (f == 16) in.mouseDown();
            if (f == 30) in.mouseUp();
            if (f == 31) in.touchUp(9, {5, 6});
            // The frame must run first: only then does the input state hold what that frame ran
            // with.
            world.step(1, deltas[size_t(f)]);
            recorder.frame(Input::state(), deltas[size_t(f)]);
            recorded.push_back(seen());
        }
        script = recorder.text();
    }
    test::World world;
    auto replay = InputScript::fromText(script, "recorded");
    InputScript::Context ctx{world.input(), kDt};
    std::vector<std::string> played;
    while (true) {
        // Feeds the input for the coming frame. The end is tested before stepping, or one frame
        // too many would be played.
        replay.advance(ctx);
        if (replay.finished()) break;
        world.step(1, ctx.nextDelta.value_or(kDt));
        // A time step from the script counts for one frame; left in place it would also apply to
        // the next.
        ctx.nextDelta.reset();
        played.push_back(seen());
    }
    // An ASSERT, because the loop below indexes both lists by the recorded length.
    ASSERT_EQ(played.size(), recorded.size()) << script;
    for (size_t f = 0; f < recorded.size(); ++f) EXPECT_EQ(played[f], recorded[f]) << "frame " << f << "\n" << script;
}

TEST(InputRecorder, DtLinesOutsideTheirRangeAreRefusedWithTheirLine) {
    // Zero, negative, too large, not a number and missing are each refused when the text is
    // parsed, before any frame runs.
    for (const char* bad : {"dt 0", "dt -0.1", "dt 2", "dt nan", "dt"})
        EXPECT_THROW(InputScript::fromText(std::string("frames 1\n") + bad + "\n", "s"), ScriptError) << bad;
    // 1 is still inside the range.
    EXPECT_NO_THROW(InputScript::fromText("dt 0.1\ndt 1\n", "s"));
}
