#pragma once
// The on-screen ship's wheel, lower left. A finger put down on it turns it by following the
// finger's circular motion (the mouse, on a desktop, is a finger); the Left and Right arrow keys
// turn it too. Let go, it returns to the centre. Drawn through the immediate-mode GUI.
#include "engine/ui/Texture.h"
#include "game/piloting/Control.h"

class WheelControl : public Control {
public:
    static constexpr float kKeyTurnRate = 120.0f;  // degrees a second while an arrow key is held

    float maxAngle = 0;       // degrees either way
    float wheelSize = 0;      // side, as a fraction of the screen height
    float BottomPadding = 0;  // gap below the wheel, as a fraction of the screen height
    float angle = 0;          // degrees, positive clockwise on screen (turns the ferry to starboard)
    skipper::Texture wheelTexture;

    float Angle() const { return angle; }
    // Stores the value clamped to -maxAngle..maxAngle.
    void Angle(float value);

    void onStart() override;
    void onFrame() override;
    void onGui() override;

private:
    // p in top-left coordinates; d in pixels with y up.
    void Turn(glm::vec2 p, glm::vec2 d);
    glm::vec2 Centre() const;
    void layOut();
    int laidOutFor_ = 0;  // the screen height the rectangle was laid out for
    // -1 while Left is held, 1 while Right is, else 0.
    static int KeySteer();
};
