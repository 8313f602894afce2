#pragma once
// The sources of the renderer's GLSL programs, written once for GLSL ES 3.00 without the version
// line: GlProgram puts the context's dialect header first (the desktop one differs only there).
#include <string>

namespace skipper {

struct GlShaderSource {
    std::string vertex, fragment;
};

namespace GlShaders {

// Lit, vertex-colored meshes with distance fog.
GlShaderSource mesh();
// The same, darkened where the sun's shadow map says something stands between it and the sun.
GlShaderSource shadowedMesh();
// Depth only, for drawing the shadow map.
GlShaderSource shadowCaster();
// The sky gradient with a sun glow, one triangle over the screen.
GlShaderSource sky();
// A vignette and a color cast, multiplied over a finished view.
GlShaderSource grade();
// The sea grid moved by a sum of waves, shaded per pixel with fog.
GlShaderSource sea();
// The sea with the sun's shadows, the foam of moving hulls, or both.
GlShaderSource detailedSea(bool shadows, bool foam);

}  // namespace GlShaders
}  // namespace skipper
