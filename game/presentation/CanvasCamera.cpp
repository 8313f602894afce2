/*
 * Sizes an off-screen image from the screen and a scale, then hands that one image to the
 * connected cameras as their target and to the raw image beside this component as its texture.
 * Creation first lowers the scale on dense screens; a later scale change rebuilds the image by the
 * same route, so cameras and raw image stay on the same one.
 */
#include "game/presentation/CanvasCamera.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RawImage.h"

namespace Packages::Tools {

namespace {
// Nearest whole number, a half to the even neighbour (640.5 gives 640, 641.5 gives 642), whatever
// the floating-point rounding mode.
int roundHalfEven(float v) {
    const float lower = std::floor(v);
    const float rest = v - lower;
    if (rest > 0.5f || (rest == 0.5f && std::fmod(lower, 2.0f) != 0)) return int(lower) + 1;
    return int(lower);
}
}  // namespace

skipper::Handle<CanvasCamera> CanvasCamera::Instance() {
    if (!_instance) _instance = skipper::Scene::findObjectOfType<CanvasCamera>();
    return _instance;
}

void CanvasCamera::SetScale(float v) {
    scale = v;
    // Must come before SetUp, which overwrites this pointer with the new image.
    if (renderTexture) renderTexture->release();
    SetUp();
}

void CanvasCamera::onCreate() {
    // A screen that reports no density (an infinite ratio) keeps the scale.
    const float dpi = skipper::Screen::dpi();
    // Only lowers the scale: with a target of 300, a density of 800 gives 0.375 in place of 0.5,
    // while 400 would give 0.75 and leaves 0.5.
    if (dpi > 0 && targetDPI / dpi < scale) scale = targetDPI / dpi;
    SetUp();
}

void CanvasCamera::SetUp() {
    renderTexture = skipper::RenderTarget::create(roundHalfEven(scale * float(skipper::Screen::width())),
                                                  roundHalfEven(scale * float(skipper::Screen::height())));
    for (auto& camera : connectedCameras) camera->targetTexture = renderTexture;
    getComponent<skipper::RawImage>()->texture = renderTexture->texture();
}

}  // namespace Packages::Tools

SKIPPER_TYPE(Packages::Tools::CanvasCamera, "Packages::Tools::CanvasCamera") {
    using Packages::Tools::CanvasCamera;
    type.base<skipper::Behaviour>();
    type.field("scale", &CanvasCamera::scale);
    type.field("targetDPI", &CanvasCamera::targetDPI);
    type.field("connectedCameras", &CanvasCamera::connectedCameras);
}
