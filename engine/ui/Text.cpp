/*
 * Registers Text on top of Graphic with its three fields.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(skipper::Text, "Text") {
    using skipper::Text;
    type.base<skipper::Graphic>();
    type.field("text", &Text::text);
    type.field("fontSize", &Text::fontSize);
    // The names stand in the order of the TextAlignment values.
    type.field("alignment", &Text::alignment,
               {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
                "LowerCenter", "LowerRight"});
}
