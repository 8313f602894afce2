#include "engine/vehicle/CarCameraSettings.h"

#include "engine/core/Scene.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/vehicle/ChaseCamera.h"

namespace skipper {

void CarCameraSettings::onEnable() {
    // Throws (and the engine logs it) when the scene has no chase camera.
    Handle<ChaseCamera> camera = Scene::findObjectOfType<ChaseCamera>();
    camera->distance = distance;
    camera->height = height;
}

}  // namespace skipper

SKIPPER_TYPE(skipper::CarCameraSettings, "CarCameraSettings") {
    type.base<skipper::Behaviour>();
    type.field("distance", &skipper::CarCameraSettings::distance);
    type.field("height", &skipper::CarCameraSettings::height);
}
