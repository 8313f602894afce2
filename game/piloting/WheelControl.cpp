#include "game/piloting/WheelControl.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Gui.h"
#include "game/vocabulary/SceneNames.h"

using skipper::Input;
using skipper::Screen;
using skipper::Time;

void WheelControl::Angle(float value) {
    // Spelled out rather than std::clamp, which has no answer for a negative maxAngle.
    if (value < -maxAngle)
        value = -maxAngle;
    else if (value > maxAngle)
        value = maxAngle;
    angle = value;
}

void WheelControl::onStart() {
    Control::onStart();
    layOut();
}

void WheelControl::layOut() {
    const float h = float(Screen::height());
    laidOutFor_ = Screen::height();
    // The left edge takes wheelSize as pixels: with a fraction that is the screen's left edge.
    ControlRect = {wheelSize, h - h * wheelSize - h * BottomPadding, h * wheelSize, h * wheelSize};
}

glm::vec2 WheelControl::Centre() const {
    return {ControlRect.x + ControlRect.width * 0.5f, ControlRect.y + ControlRect.height * 0.5f};
}

void WheelControl::onFrame() {
    if (Time::timeScale() <= 0) return;
    // A window resized under the level: the wheel keeps its place and size in the new screen.
    if (Screen::height() != laidOutFor_) layOut();
    Control::onFrame();
    const float h = float(Screen::height());
    if (mouseState == MouseState::Stay) {
        glm::vec2 m = Input::mousePosition();
        Turn({m.x, h - m.y},
             glm::vec2(Input::getAxis(SceneNames::kAxisMouseX), Input::getAxis(SceneNames::kAxisMouseY)) * 5.0f);
    } else if (touchCount() > 0) {
        const skipper::Touch& t = GetTouch(0);
        Turn({t.position.x, h - t.position.y}, t.deltaPosition);
    } else if (const int keys = KeySteer(); keys != 0) {
        // The arrow keys turn this same wheel, so the picture shows them and they steer as it does.
        Angle(angle + float(keys) * kKeyTurnRate * Time::deltaTime());
    } else {
        float k = std::clamp(3.0f * Time::smoothDeltaTime(), 0.0f, 1.0f);
        Angle(angle + (0 - angle) * k);
    }
}

int WheelControl::KeySteer() {
    // With both held only Left acts, as it always did on the ferry.
    if (Input::getKey(SceneNames::kKeyTurnLeft)) return -1;
    if (Input::getKey(SceneNames::kKeyTurnRight)) return 1;
    return 0;
}

void WheelControl::Turn(glm::vec2 p, glm::vec2 d) {
    glm::vec2 c = Centre();
    if (p.y > c.y)
        Angle(angle - d.x);  // below the centre, moving right turns it back
    else
        Angle(angle + d.x);
    if (p.x < c.x)
        Angle(angle + d.y);  // left of the centre, moving up turns it on
    else
        Angle(angle - d.y);
}

void WheelControl::onGui() {
    if (Time::timeScale() <= 0) return;
    skipper::Gui::saveMatrix();
    skipper::Gui::rotateAroundPivot(angle, Centre());
    skipper::Gui::drawTexture(ControlRect, wheelTexture);
    skipper::Gui::restoreMatrix();
}

SKIPPER_TYPE(WheelControl, "WheelControl") {
    type.base<Control>();
    type.field("maxAngle", &WheelControl::maxAngle);
    type.field("wheelSize", &WheelControl::wheelSize);
    type.field("BottomPadding", &WheelControl::BottomPadding);
    type.field("angle", &WheelControl::angle);
    type.field("wheelTexture", &WheelControl::wheelTexture);
}
