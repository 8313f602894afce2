#pragma once
// A screen rectangle that owns the fingers which touched down inside it. The touch dispatcher hands
// fingers over; each frame the control refreshes its fingers' touch records and offers them to its
// subclass in top-left screen coordinates (y down).
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/input/Input.h"

class Control : public skipper::Behaviour {
public:
    enum class Priority { Low = 0, Middle = 1, High = 2 };
    enum class ControlState { Control = 0, World = 1 };
    enum class MouseState { Out = 0, Hover = 1, Down = 2, Stay = 3, Up = 4 };

    // Orders controls for the dispatcher: Control-state before World-state, higher priority first.
    class ControlComparer {
    public:
        // Negative: x first; positive: y first; 0: equal.
        int Compare(const Control& x, const Control& y) const;

    private:
        static int CheckPriority(Priority x, Priority y);
    };

    ControlState state = ControlState::Control;
    Priority priority = Priority::Low;
    skipper::Rect ControlRect;  // pixels, origin top-left, y down
    MouseState mouseState = MouseState::Out;

    Control();

    void AddFinger(int fingerId);
    void RemoveFinger(int fingerId);
    bool hasTouches() const { return !touches.empty(); }

    // Left and top edges belong to the rectangle, right and bottom edges do not.
    static bool RectContains(const skipper::Rect& r, glm::vec2 topLeftPoint);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

protected:
    int touchCount() const { return int(touches.size()); }
    const skipper::Touch& GetTouch(int i) const;
    glm::vec2 GetTouchPosition(int i) const;
    glm::vec2 GetRelativeTouchPosition(int i) const;

    std::vector<skipper::Touch> touches;

private:
    // Not called by anything in the game; kept for controls that want the mouse classified.
    void UpdateMouse();

    int screenHeight = 0;
    std::vector<int> fingers;
};
