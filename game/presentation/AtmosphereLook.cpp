/*
 * Copies the look's values once, at start, into the sky, light and sea surface found in the scene,
 * then into the listed window materials. A target that is not there is skipped and the rest still
 * apply. Nothing is restored or copied again afterwards, so a field changed later has no effect on
 * the picture.
 */
#include "game/presentation/AtmosphereLook.h"

#include "engine/core/Scene.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/SeaSurface.h"
#include "engine/render/Sky.h"

void AtmosphereLook::onStart() {
    if (auto sky = skipper::Scene::findObjectOfType<skipper::Sky>()) {
        sky->top = skyTop;
        sky->horizon = skyHorizon;
        sky->sunGlow = sunGlow;
        sky->fogStart = fogStart;
        sky->fogEnd = fogEnd;
        sky->gradeTint = gradeTint;
        sky->gradeContrast = gradeContrast;
    }
    // One light is taken as the sun; in a scene with several, the others keep their settings.
    if (auto sun = skipper::Scene::findObjectOfType<skipper::Light>()) {
        sun->color = sunColor;
        sun->intensity = sunIntensity;
        sun->ambient = ambient;
        sun->transform().setEulerAngles(sunAngles);
    }
    if (auto sea = skipper::Scene::findObjectOfType<skipper::SeaSurface>()) {
        sea->deepColor = seaDeep;
        sea->shallowColor = seaShallow;
        sea->waveHeight = waveHeight;
    }
    // The palette defines these again with every load of the scene, so the next look starts from glass.
    for (const auto& pane : windows) {
        // An empty entry in the list is passed over, so the panes after it still light up.
        if (!pane) continue;
        // This changes the shared material itself, so whatever else uses it takes the glow too.
        pane->color = windowLight;
        pane->lit = false;
    }
}

// A new look value needs an assignment in onStart as well as an entry here; the entry alone
// changes nothing on screen.
SKIPPER_TYPE(AtmosphereLook, "AtmosphereLook") {
    type.base<skipper::Behaviour>();
    type.field("skyTop", &AtmosphereLook::skyTop);
    type.field("skyHorizon", &AtmosphereLook::skyHorizon);
    type.field("sunGlow", &AtmosphereLook::sunGlow);
    type.field("fogStart", &AtmosphereLook::fogStart);
    type.field("fogEnd", &AtmosphereLook::fogEnd);
    type.field("sunColor", &AtmosphereLook::sunColor);
    type.field("sunIntensity", &AtmosphereLook::sunIntensity);
    type.field("ambient", &AtmosphereLook::ambient);
    type.field("sunAngles", &AtmosphereLook::sunAngles);
    type.field("seaDeep", &AtmosphereLook::seaDeep);
    type.field("seaShallow", &AtmosphereLook::seaShallow);
    type.field("waveHeight", &AtmosphereLook::waveHeight);
    type.field("windows", &AtmosphereLook::windows);
    type.field("windowLight", &AtmosphereLook::windowLight);
    type.field("gradeTint", &AtmosphereLook::gradeTint);
    type.field("gradeContrast", &AtmosphereLook::gradeContrast);
}
