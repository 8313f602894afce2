#pragma once
// This frame's input: touches, the mouse, named axes and keys. Pixel positions have their origin
// at the bottom-left of the screen. A backend fills the state once per frame.
#include <array>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace skipper {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Up,
    Down,
    Left,
    Right,
    Escape,
    Space,
    Enter,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    Count
};

// "L", "up", "UpArrow", "escape", "space", "enter", "return", "1"... Unknown if not a key.
Key keyFromName(std::string_view name);
const char* keyName(Key key);

struct InputState {
    std::vector<Touch> touches;
    glm::vec2 mousePosition{0};
    glm::vec2 mouseDelta{0};
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
    std::array<bool, size_t(Key::Count)> held{}, pressed{}, released{};
    // Starts a new frame: clears what lasts one frame only, drops touches that ended last frame
    // and marks the others stationary until an event says otherwise.
    void beginFrame();

    // Events as backends see them; phases and deltas follow from them.
    void touchDown(int fingerId, glm::vec2 pos);
    void touchMove(int fingerId, glm::vec2 pos);
    void touchUp(int fingerId, glm::vec2 pos, bool canceled = false);
    void mouseMove(glm::vec2 pos);
    void mouseButton(bool down);
    void keyEvent(Key k, bool down);
};

class Input {
public:
    static int touchCount() { return int(state_.touches.size()); }
    static const Touch& getTouch(int index);
    static const std::vector<Touch>& touches() { return state_.touches; }

    static glm::vec2 mousePosition() { return state_.mousePosition; }
    static bool getMouseButton(int button) { return button == 0 && state_.mouseHeld; }
    static bool getMouseButtonDown(int button) { return button == 0 && state_.mouseDown; }
    static bool getMouseButtonUp(int button) { return button == 0 && state_.mouseUp; }
    // "Mouse X" and "Mouse Y": mouse movement this frame in pixels; 0 for other names.
    static float getAxis(std::string_view name);

    static bool getKey(Key k) { return state_.held[size_t(k)]; }
    static bool getKeyDown(Key k) { return state_.pressed[size_t(k)]; }
    static bool getKeyUp(Key k) { return state_.released[size_t(k)]; }

    static InputState& state() { return state_; }
    static void reset() { state_ = InputState{}; }

private:
    static inline InputState state_;
};

}  // namespace skipper
