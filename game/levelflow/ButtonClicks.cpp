/*
 * Polls the scene's buttons each frame and compares the pressed ones with the previous frame's
 * list; however many are new, the sound is played once.
 */
#include "game/levelflow/ButtonClicks.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/reflect/TypeRegistry.h"

void ButtonClicks::onFrame() {
    std::vector<skipper::Button*> now;
    for (const auto& button : skipper::Scene::findObjectsOfType<skipper::Button>())
        if (button->reacts() && button->state() == skipper::Button::State::Pressed) now.push_back(button.get());
    // Only a press that was not held last frame ticks.
    for (skipper::Button* b : now)
        if (std::find(pressed_.begin(), pressed_.end(), b) == pressed_.end()) {
            source->play();
            break;
        }
    // The kept pointers are compared and not dereferenced, so they may outlast their buttons.
    pressed_ = std::move(now);
}

SKIPPER_TYPE(ButtonClicks, "ButtonClicks") {
    type.base<skipper::Behaviour>();
    type.field("source", &ButtonClicks::source);
}
