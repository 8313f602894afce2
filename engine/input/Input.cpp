/*
 * Turns input events into per-frame state: the event methods set phases, deltas and edge flags on
 * InputState, and the getters of Input read one shared copy of it. beginFrame has to run before a
 * frame's events are applied, since it wipes the flags and deltas they leave behind. Several moves
 * within one frame add up. Key names go through one table, which serves both directions.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/ReferenceFault.h"

namespace skipper {

namespace {
// Indexed by Key, so the order must be that of the enum. The assert below checks the count alone:
// two swapped names would still compile.
const char* const kNames[] = {"Unknown", "A",      "B",     "C",     "D",   "E",         "F",         "G",
                              "H",       "I",      "J",     "K",     "L",   "M",         "N",         "O",
                              "P",       "Q",      "R",     "S",     "T",   "U",         "V",         "W",
                              "X",       "Y",      "Z",     "0",     "1",   "2",         "3",         "4",
                              "5",       "6",      "7",     "8",     "9",   "Up",        "Down",      "Left",
                              "Right",   "Escape", "Space", "Enter", "Tab", "Backspace", "LeftShift", "RightShift"};
static_assert(std::size(kNames) == size_t(Key::Count));

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, which a plain char above 127 can be, hence
    // the cast.
    for (char& c : out) c = char(std::tolower((unsigned char)c));
    return out;
}
}  // namespace

void InputState::beginFrame() {
    mouseDelta = {0, 0};
    mouseDown = mouseUp = false;
    pressed.fill(false);
    released.fill(false);
    std::erase_if(touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

void InputState::touchDown(int fingerId, glm::vec2 pos) {
    // A second begin for a finger that is down restarts it.
    std::erase_if(touches, [&](const Touch& t) { return t.fingerId == fingerId; });
    touches.push_back({fingerId, pos, {0, 0}, TouchPhase::Began});
}

void InputState::touchMove(int fingerId, glm::vec2 pos) {
    for (Touch& t : touches) {
        if (t.fingerId != fingerId || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        // Added, not set: moves from x 10 to 14 and on to 20 in one frame give a delta of 4 + 6 =
        // 10.
        t.deltaPosition += pos - t.position;
        t.position = pos;
        // A touch that began this frame stays Began even if it also moved, or the game would never
        // see it start.
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        return;
    }
}

void InputState::touchUp(int fingerId, glm::vec2 pos, bool canceled) {
    for (Touch& t : touches) {
        if (t.fingerId != fingerId) continue;
        t.deltaPosition += pos - t.position;
        t.position = pos;
        t.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        return;
    }
}

void InputState::mouseMove(glm::vec2 pos) {
    mouseDelta += pos - mousePosition;
    mousePosition = pos;
}

void InputState::mouseButton(bool down) {
    // The edges come from a change of mouseHeld, so a repeated down sets nothing. A press and
    // release within one frame leaves both mouseDown and mouseUp set.
    if (down && !mouseHeld) mouseDown = true;
    if (!down && mouseHeld) mouseUp = true;
    mouseHeld = down;
}

void InputState::keyEvent(Key k, bool down) {
    if (k == Key::Unknown) return;
    size_t i = size_t(k);
    if (down && !held[i]) pressed[i] = true;
    if (!down && held[i]) released[i] = true;
    held[i] = down;
}

const Touch& Input::getTouch(int index) {
    if (index < 0 || index >= int(state_.touches.size()))
        throw ReferenceFault("touch index " + std::to_string(index) + " out of range (" +
                             std::to_string(state_.touches.size()) + " touches)");
    return state_.touches[size_t(index)];
}

float Input::getAxis(std::string_view name) {
    if (name == "Mouse X") return state_.mouseDelta.x;
    if (name == "Mouse Y") return state_.mouseDelta.y;
    return 0;
}

Key keyFromName(std::string_view name) {
    std::string n = lower(name);
    // "UpArrow" is "uparrow" by now and becomes "up". The word "arrow" alone becomes empty and
    // matches no key.
    if (n.ends_with("arrow")) n = n.substr(0, n.size() - 5);
    if (n == "return") n = "enter";
    if (n == "esc") n = "escape";
    for (size_t i = 1; i < size_t(Key::Count); ++i)
        if (lower(kNames[i]) == n) return Key(i);
    return Key::Unknown;
}

const char* keyName(Key key) { return kNames[size_t(key)]; }

}  // namespace skipper
