#include "engine/input/InputRecorder.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/OutputFile.h"

namespace skipper {

namespace {
// Enough digits that a float read back is the float written.
std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", double(v));
    return b;
}
std::string at(glm::vec2 p) { return num(p.x) + " " + num(p.y); }
}  // namespace

void InputRecorder::line(const std::string& l) {
    // The events of frame N are given just before it runs: wait out the frames since the last.
    if (frame_ > cursor_) out_ << "frames " << (frame_ - cursor_) << "\n";
    cursor_ = frame_;
    out_ << l << "\n";
}

void InputRecorder::frame(const InputState& s, float delta) {
    if (delta != fixed_) line("dt " + num(delta));
    for (const Touch& t : s.touches) {
        const std::string id = std::to_string(t.fingerId) + " ";
        switch (t.phase) {
            case TouchPhase::Began: line("touch down " + id + at(t.position)); break;
            case TouchPhase::Moved: line("touch move " + id + at(t.position)); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: line("touch up " + id + at(t.position)); break;
            case TouchPhase::Stationary: break;
        }
    }
    for (size_t k = 1; k < size_t(Key::Count); ++k) {
        if (s.pressed[k]) line(std::string("key down ") + keyName(Key(k)));
        if (s.released[k]) line(std::string("key up ") + keyName(Key(k)));
    }
    if (s.mouseDelta != glm::vec2(0)) line("mouse move " + at(s.mousePosition));
    if (s.mouseDown) line("mouse down");
    if (s.mouseUp) line("mouse up");
    ++frame_;
}

std::string InputRecorder::text() const {
    std::string t = out_.str();
    if (frame_ > cursor_) t += "frames " + std::to_string(frame_ - cursor_) + "\n";
    return t;
}

void InputRecorder::save(const std::string& path) const {
    try {
        OutputFile::write(path, "# recorded input: play back with --script (and the same --seed)\n" + text());
    } catch (const std::runtime_error& e) {
        // Whole or not at all: a cut-off recording would play back as a different run.
        throw std::runtime_error("--record: cannot write the recorded input to " + path + ": " + e.what() +
                                 "; nothing was written");
    }
}

}  // namespace skipper
