/*
 * Puts each program's two sources together by joining embedded GLSL pieces: #define lines first,
 * then shared pieces, then the stage's own body. The order matters, since GLSL needs a macro or
 * function declared before the text that uses it. Nothing is compiled or kept here, so each call
 * builds its strings anew.
 */
#include "engine/render/GlShaders.h"

#include "engine/render/GlShaderFiles.h"  // written by the build from shaders/*.glsl

namespace skipper::GlShaders {

using namespace GlShaderFiles;

namespace {
// The per-copy block of a vertex shader that draws many copies in one call.
std::string instanced(const char* vertex) {
    return "#define MAX_INSTANCES " + std::to_string(kMaxInstances) + "\n" + kInstance + vertex;
}
}  // namespace

GlShaderSource mesh() { return {instanced(kMeshVertex), std::string(kFog) + kMeshFragment}; }

GlShaderSource shadowedMesh() {
    return {instanced(kMeshVertex), std::string("#define SHADOWS\n") + kFog + kShadow + kMeshFragment};
}

GlShaderSource shadowCaster() { return {instanced(kCasterVertex), kCasterFragment}; }

GlShaderSource sky() { return {kSkyVertex, kSkyFragment}; }

GlShaderSource grade() { return {kSkyVertex, kGradeFragment}; }

GlShaderSource upscale() { return {kSkyVertex, kUpscaleFragment}; }

GlShaderSource sea() { return {std::string(kWave) + kSeaVertex, std::string(kWave) + kFog + kSeaFragment}; }

GlShaderSource detailedSea(bool shadows, bool detail, int wakes, int shores) {
    // Both stages get the same defines. With shadows, detail, 2 wakes and 1 shore they are
    // SHADOWS, FOAM, WAKES 2 and SHORES 1, a line each.
    std::string defines = shadows ? "#define SHADOWS\n" : "";
    if (detail)
        defines += "#define FOAM\n#define WAKES " + std::to_string(wakes) + "\n#define SHORES " +
                   std::to_string(shores) + "\n";
    return {defines + kWave + kShadow + kSeaVertex, defines + kWave + kFog + kShadow + kSeaFragment};
}

GlShaderSource ui() { return {kUiVertex, kUiFragment}; }

}  // namespace skipper::GlShaders
