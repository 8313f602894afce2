layout(location = 0) in vec3 aPosition;  // grid in -1..1, denser near the middle
uniform mat4 uViewProj;
uniform vec2 uCentre;
uniform float uHalfExtent;
uniform float uLevel;
out vec3 vWorld;
out float vHeight;
out vec4 vPhase;
#ifdef SHADOWS
uniform vec3 uLightDir;
out vec3 vShadow;  // the water's level under this point in the shadow map: flat, so it interpolates
#endif
void main() {
    vec2 xz = uCentre + aPosition.xz * uHalfExtent;
#ifdef SHADOWS
    vShadow = shadowCoord(vec3(xz.x, uLevel, xz.y), vec3(0.0, 1.0, 0.0), uLightDir);
#endif
    // Far from the camera the grid is coarse; let the waves fade out there instead of aliasing.
    float fade = 1.0 - smoothstep(0.35, 0.8, length(aPosition.xz));
    vPhase = seaPhases(xz);
    float h = seaHeight(vPhase) * fade;
    vHeight = h;
    vWorld = vec3(xz.x, uLevel + h, xz.y);
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
