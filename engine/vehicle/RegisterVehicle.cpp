/*
 * Makes the car controller, the car camera settings and the chase camera known to the type
 * registry in one call.
 */
#include "engine/vehicle/RegisterVehicle.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/vehicle/CarCameraSettings.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"

namespace skipper {

void registerVehicle() { TypeRegistry::addEach<CarController, CarCameraSettings, ChaseCamera>(); }

}  // namespace skipper
