// Registers the pointer-event interfaces, so behaviours can list them among their interfaces.
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerHandler.h"

SKIPPER_TYPE(skipper::IPointerHandler, "IPointerHandler") { type.interfaceType(); }
SKIPPER_TYPE(skipper::IDragHandler, "IDragHandler") { type.interfaceType(); }
