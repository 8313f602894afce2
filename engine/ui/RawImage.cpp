/*
 * Registers RawImage on top of Graphic, with its texture and uvRect as fields.
 */
#include "engine/ui/RawImage.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(skipper::RawImage, "RawImage") {
    type.base<skipper::Graphic>();
    type.field("texture", &skipper::RawImage::texture);
    type.field("uvRect", &skipper::RawImage::uvRect);
}
