/*
 * Enters the component base, behaviour and transform types in the type registry with one call.
 */
#include "engine/core/RegisterCore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace skipper {

void registerCore() { TypeRegistry::addEach<Component, Behaviour, Transform>(); }

}  // namespace skipper
