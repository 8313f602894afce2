/*
 * Adds the render layer's types to the type registry in one call, then the codecs that read and
 * write meshes, materials and render targets in scene files.
 */
#include "engine/render/RegisterRender.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialPalette.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SeaSurface.h"
#include "engine/render/ShoreFoam.h"
#include "engine/render/Sky.h"
#include "engine/render/Spray.h"
#include "engine/render/Wake.h"

namespace skipper {

void registerRender() {
    TypeRegistry::addEach<Camera, Light, MeshRenderer, MaterialPalette, Sky, SeaSurface, ShoreFoam, Wake, Spray>();
    addRenderSceneCodecs();
}

}  // namespace skipper
