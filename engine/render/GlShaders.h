#pragma once
// The sources of the renderer's GLSL programs, written once for GLSL ES 3.00 without the version
// line: GlProgram puts the context's dialect header first (the desktop one differs only there).
// The GLSL itself is in shaders/*.glsl, embedded by the build.
#include <string>

namespace skipper {

struct GlShaderSource {
    std::string vertex, fragment;
};

namespace GlShaders {

// The mesh and caster programs draw up to this many copies of a mesh in one call, each with its
// own values in the uniform block "Instances" (eight vec4 a copy, see shaders/Instance.glsl).
inline constexpr int kMaxInstances = 64;
inline constexpr int kInstanceVec4s = 8;

// Lit, vertex-colored meshes with distance fog.
GlShaderSource mesh();
// The same, darkened where the sun's shadow map says something stands between it and the sun.
GlShaderSource shadowedMesh();
// Depth only, for drawing the shadow map.
GlShaderSource shadowCaster();
// The sky gradient with a sun glow, one triangle over the screen.
GlShaderSource sky();
// A vignette, a color cast and a lowered black, blended over a finished view.
GlShaderSource grade();
// A picture spread over the window with linear filtering (the 3D view drawn at a render scale).
GlShaderSource upscale();
// The sea grid moved by a sum of waves, shaded per pixel with fog.
GlShaderSource sea();
// The high setting's sea: the sun's shadows if asked, and if `detail` finer ripples near the
// camera and the foam of `wakes` hulls and `shores` walls (counts built in). Without detail or
// shadows it draws as sea().
GlShaderSource detailedSea(bool shadows, bool detail, int wakes, int shores);
// Dear ImGui's draw lists: colored, textured triangles in pixels.
GlShaderSource ui();

}  // namespace GlShaders
}  // namespace skipper
