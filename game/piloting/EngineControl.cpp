/*
 * Seven button operations each store a fixed angle in z, and everything else is worked out from
 * it: GetEngine turns it into an engine order, and onFrame copies it to the lever graphic.
 */
#include "game/piloting/EngineControl.h"

#include "engine/core/Scene.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/vocabulary/SceneNames.h"

void EngineControl::FullA() { z = 120; }
void EngineControl::HalfA() { z = 90; }
void EngineControl::SlowA() { z = 60; }
void EngineControl::STOP() { z = 0; }
void EngineControl::SlowR() { z = -60; }
void EngineControl::HalfR() { z = -90; }
void EngineControl::FullR() { z = -120; }

// The exact float comparisons hold because the operations store these same whole numbers, which a
// float represents exactly; an angle in between would give 0.
float EngineControl::GetEngine() const {
    // Slow, half and full are 0.1, 0.3 and 0.6 of full power, not proportional to the lever.
    if (z == 120.0f) return 0.6f;
    if (z == 90.0f) return 0.3f;
    if (z == 60.0f) return 0.1f;
    if (z == -120.0f) return -0.6f;
    if (z == -90.0f) return -0.3f;
    if (z == -60.0f) return -0.1f;
    return 0;
}

void EngineControl::onCreate() {
    arrow = skipper::Scene::find(SceneNames::kTelegraphPivot)->getComponent<skipper::RectTransform>();
}

// Rewritten each frame, so a rotation set on the graphic elsewhere does not last.
void EngineControl::onFrame() { arrow->rotation = z; }

SKIPPER_TYPE(EngineControl, "EngineControl") {
    type.base<skipper::Behaviour>();
    type.field("arrow", &EngineControl::arrow);
    type.op("FullA", &EngineControl::FullA);
    type.op("HalfA", &EngineControl::HalfA);
    type.op("SlowA", &EngineControl::SlowA);
    type.op("STOP", &EngineControl::STOP);
    type.op("SlowR", &EngineControl::SlowR);
    type.op("HalfR", &EngineControl::HalfR);
    type.op("FullR", &EngineControl::FullR);
}
