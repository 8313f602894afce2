/*
 * Registers the empty menu behaviour with the type registry as "BrevMenu".
 */
#include "game/levelflow/BrevMenu.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(BrevMenu, "BrevMenu") { type.base<skipper::Behaviour>(); }
