/*
 * Registers AnimationPlayer with the type registry, then the codec for its clips.
 */
#include "engine/anim/RegisterAnim.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/reflect/TypeRegistry.h"

namespace skipper {

void registerAnim() {
    TypeRegistry::add<AnimationPlayer>();
    addAnimationSceneCodecs();
}

}  // namespace skipper
