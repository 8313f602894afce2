#include "engine/render/GlShaders.h"

namespace skipper::GlShaders {

namespace {

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

const char* const kFogChunk = R"(
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end; end <= start: none
vec3 applyFog(vec3 color, vec3 world) {
    if (uFogRange.y <= uFogRange.x) return color;
    float d = distance(world, uCameraPos);
    float f = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    return mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
}
)";

// The sun's shadow map; 1 lit, 0 in shade. Each tap is filtered (a compared map read with linear
// filtering blends its four nearest results); meshes take four taps a texel apart for softer
// edges, the sea, which fills most of the screen, one.
const char* const kShadowChunk = R"(
#ifdef SHADOWS
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform vec2 uShadowTexel;  // x: one texel in map units, y: in metres
// Where a surface point is looked up: a little off the surface, toward the light, so a face does
// not shade itself; xy in the map, z the depth to compare.
vec3 shadowCoord(vec3 world, vec3 n, vec3 lightDir) {
    vec3 lifted = world + n * (uShadowTexel.y * 1.5) - lightDir * uShadowTexel.y;
    vec4 c = uLightViewProj * vec4(lifted, 1.0);
    return c.xyz / c.w * 0.5 + 0.5;
}
float shadowAt(vec3 s, bool soft) {
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float lit;
    if (soft) {
        float t = uShadowTexel.x;
        float sum = texture(uShadowMap, vec3(s.xy + vec2(-t, -t), s.z));
        sum += texture(uShadowMap, vec3(s.xy + vec2(t, -t), s.z));
        sum += texture(uShadowMap, vec3(s.xy + vec2(-t, t), s.z));
        sum += texture(uShadowMap, vec3(s.xy + vec2(t, t), s.z));
        lit = sum * 0.25;
    } else {
        lit = texture(uShadowMap, s);
    }
    // Fade out toward the edge of the map instead of ending in a line.
    vec2 edge = min(s.xy, 1.0 - s.xy);
    return mix(1.0, lit, clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0));
}
float sunLight(vec3 world, vec3 n, vec3 lightDir) { return shadowAt(shadowCoord(world, n, lightDir), true); }
#endif
)";

const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDir;     // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 base = uColor * vColor;
    vec3 rgb = base.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDir), 0.0);
#ifdef SHADOWS
        if (diffuse > 0.0) diffuse *= sunLight(vWorld, n, uLightDir);
#endif
        // A little more ambient on faces turned to the sky than on those turned to the water.
        float hemisphere = 0.85 + 0.15 * n.y;
        rgb = base.rgb * (uAmbient * hemisphere + uLightColor * diffuse);
    }
    oColor = vec4(applyFog(rgb, vWorld), base.a);
}
)";

// Depth only, from the sun, into the shadow map.
const char* const kCasterVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

const char* const kCasterFragment = R"(
void main() {}
)";

const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle covering the screen, made from the vertex number alone, at the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDir;     // toward the sun
uniform vec3 uSunColor;
uniform float uSunGlow;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 0.5, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCameraPos);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 color = mix(uHorizon, uTop, pow(up, 0.55));
    // Below the horizon (seen past the sea's edge) darken a little toward the water.
    color = mix(color, uHorizon * 0.88, clamp(-dir.y * 6.0, 0.0, 1.0));
    float s = max(dot(dir, uSunDir), 0.0);
    color += uSunColor * uSunGlow * (pow(s, 900.0) * 2.0 + pow(s, 14.0) * 0.22);
    oColor = vec4(color, 1.0);
}
)";

// Over the finished view, blended in as (view - uBlack) * color: darker toward the corners, a cast
// from the sun's color and the sky's grade, and a touch of contrast from the lowered black. No
// read of the view is needed, so it stays one cheap pass.
const char* const kGradeFragment = R"(
in vec2 vNdc;
uniform vec3 uTint;
uniform float uVignette;
uniform float uBlack;
layout(location = 0) out vec4 oColor;
void main() {
    float r = length(vNdc * vec2(1.0, 0.85));
    oColor = vec4(uTint * (1.0 - uVignette * smoothstep(0.5, 1.4, r)), uBlack);
}
)";

// The same wave sum in both sea stages: the vertex stage moves the grid, the fragment stage takes
// its normal per pixel (plus ripples too small for the grid).
const char* const kWaveChunk = R"(
uniform float uTime;
uniform float uWaveHeight;
uniform float uWaveLength;
const vec2 kDir[4] = vec2[4](vec2(0.8, 0.6), vec2(-0.55, 0.83), vec2(0.97, -0.24), vec2(-0.2, -0.98));
const float kLength[4] = float[4](1.0, 0.61, 0.37, 0.23);
const float kHeight[4] = float[4](1.0, 0.55, 0.3, 0.16);
const float kPhase[4] = float[4](0.0, 1.7, 4.1, 2.6);
// x: height, yz: slope along world x and z.
vec3 seaWave(vec2 p, int count) {
    vec3 r = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= count) break;
        float k = 6.2831853 / (uWaveLength * kLength[i]);
        float a = uWaveHeight * kHeight[i];
        float w = sqrt(9.81 * k);  // deep-water waves: longer ones run faster
        float phase = k * dot(kDir[i], p) - w * uTime + kPhase[i];
        r.x += a * sin(phase);
        r.yz += a * k * cos(phase) * kDir[i];
    }
    return r;
}
)";

const char* const kSeaVertex = R"(
layout(location = 0) in vec3 aPosition;  // grid in -1..1, denser near the middle
uniform mat4 uViewProj;
uniform vec2 uCentre;
uniform float uHalfExtent;
uniform float uLevel;
out vec3 vWorld;
out float vHeight;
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
    float h = seaWave(xz, 4).x * fade;
    vHeight = h;
    vWorld = vec3(xz.x, uLevel + h, xz.y);
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

const char* const kSeaFragment = R"(
in vec3 vWorld;
in float vHeight;
#ifdef SHADOWS
in vec3 vShadow;
#endif
uniform vec3 uDeep;
uniform vec3 uShallow;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
layout(location = 0) out vec4 oColor;
#ifdef FOAM
// WAKES hulls and SHORES walls, each count built in (a program per count): a loop bounded by a
// uniform costs every pixel its longest run on a software rasterizer.
#if WAKES > 0
// Hulls: xy their middle, zw their heading; then strength, length, beam and the foam at rest.
uniform vec4 uWakePlace[WAKES];
uniform vec4 uWakeSize[WAKES];
#endif
#if SHORES > 0
// Walls standing in the water: xy the middle, zw the heading; then half size across and along,
// the band's width and strength.
uniform vec4 uShorePlace[SHORES];
uniform vec4 uShoreSize[SHORES];
#endif
// How far a point lies outside a rectangle (below 0 inside), and where along its outline.
vec2 outside(vec2 p, vec4 place, vec2 halfSize) {
    vec2 d = p - place.xy;
    vec2 local = vec2(dot(d, vec2(place.w, -place.z)), dot(d, place.zw));
    vec2 q = abs(local) - halfSize;
    return vec2(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0), local.x + local.y);
}
#if WAKES > 0
float wakeFoamAt(vec2 p) {
    float foam = 0.0;
    for (int i = 0; i < WAKES; ++i) {
        vec2 d = p - uWakePlace[i].xy;
        vec2 ahead = uWakePlace[i].zw;
        float along = dot(d, ahead);
        float across = dot(d, vec2(ahead.y, -ahead.x));
        float strength = uWakeSize[i].x;
        float halfLength = uWakeSize[i].y * 0.5, halfBeam = uWakeSize[i].z * 0.5;
        float trailLength = uWakeSize[i].y * (1.0 + 6.0 * strength);
        // Most of the sea is far from every hull: leave it at once.
        if (along > halfLength + 4.0 || -along > halfLength + trailLength ||
            abs(across) > halfBeam * 1.2 + 4.0 + max(-along - halfLength, 0.0) * 0.3)
            continue;
        // The trail behind the stern: churned water in the middle, fading first, and the two arms
        // of the V spreading from the quarters, longer and wider the faster the hull goes.
        float behind = -along - halfLength;
        float fade = step(-1.0, behind) * (1.0 - smoothstep(0.0, trailLength, behind));
        float width = halfBeam * 0.7 + max(behind, 0.0) * 0.28;
        float side = abs(across);
        float churn = (1.0 - smoothstep(halfBeam * 0.2, halfBeam * 0.75, side)) * fade * fade;
        float arms = (1.0 - smoothstep(0.0, 1.2 + max(behind, 0.0) * 0.05, abs(side - width))) * fade;
        float trail = max(churn, arms * 0.8);
        // Along the hull and, strongest, at the bow: a ring that widens with speed.
        float off = length(max(abs(vec2(along, across)) - vec2(halfLength, halfBeam), 0.0));
        float ring = 1.0 - smoothstep(0.0, 0.8 + 2.5 * strength, off);
        float bow = 0.35 + 0.65 * smoothstep(0.0, halfLength, along);
        // At rest a thin band hugs the waterline still, so the gap to a quay reads.
        float rest = uWakeSize[i].w * (1.0 - smoothstep(0.3, 2.4, off));
        foam = max(foam, max(strength * max(trail, ring * bow), rest));
    }
    return foam;
}
#endif
#if SHORES > 0
float shoreFoamAt(vec2 p) {
    float foam = 0.0;
    for (int i = 0; i < SHORES; ++i) {
        vec4 size = uShoreSize[i];
        vec2 o = outside(p, uShorePlace[i], size.xy);
        if (o.x > size.z) continue;
        // The band swells and ebbs along the wall, as the waves lap at it.
        float reach = size.z * (0.7 + 0.3 * sin(uTime * 1.3 + o.y * 0.35));
        // From just inside the outline (no gap where the wall meets the water) outward.
        foam = max(foam, size.w * smoothstep(-0.8, -0.2, o.x) * (1.0 - smoothstep(0.0, reach, o.x)));
    }
    return foam;
}
#endif
float foamAt(vec2 p) {
#if WAKES > 0
    float a = wakeFoamAt(p);
#else
    float a = 0.0;
#endif
#if SHORES > 0
    // Where a hull's band meets a wall's, the squeezed water churns whiter.
    return 1.0 - (1.0 - a) * (1.0 - shoreFoamAt(p));
#else
    return a;
#endif
}
#endif
void main() {
    vec3 w = seaWave(vWorld.xz, 4);
    // Ripples: short waves across the long ones, for the normal only.
    vec2 q = vWorld.xz * 1.9 + vec2(uTime * 0.7, -uTime * 0.4);
    vec2 ripple = vec2(cos(q.x + sin(q.y * 0.7)), cos(q.y * 1.3 - q.x * 0.4)) * 0.045;
#ifdef FOAM
    // Finer ripples again, near the camera only: where a pixel spans much of one they would
    // shimmer, so they fade by distance and by their size on screen.
    vec2 q2 = mat2(0.8, -0.6, 0.6, 0.8) * vWorld.xz * 5.1 + vec2(-uTime * 1.3, uTime * 1.1);
    vec2 spread = fwidth(q2);
    float fine = (1.0 - smoothstep(12.0, 55.0, distance(vWorld.xz, uCameraPos.xz))) *
                 (1.0 - smoothstep(0.6, 1.6, max(spread.x, spread.y)));
    ripple += vec2(sin(q2.x + 1.3 * sin(q2.y * 0.8)), sin(q2.y * 1.4 + 0.9 * sin(q2.x * 0.6))) * (0.045 * fine);
#endif
    vec3 n = normalize(vec3(-w.y + ripple.x, 1.0, -w.z + ripple.y));
    vec3 toEye = normalize(uCameraPos - vWorld);
    float facing = max(dot(n, toEye), 0.0);
    float fresnel = 0.02 + 0.98 * pow(1.0 - facing, 5.0);
    float crest = clamp(vHeight / max(uWaveHeight, 0.001) * 0.5 + 0.5, 0.0, 1.0);
    vec3 body = mix(uDeep, uShallow, 0.25 * facing + 0.35 * crest);
#ifdef SHADOWS
    float sunlit = shadowAt(vShadow, false);
#else
    float sunlit = 1.0;
#endif
    body *= uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0) * 0.6 * sunlit;
    vec3 r = reflect(-toEye, n);
    vec3 sky = mix(uSkyHorizon, uSkyTop, pow(clamp(r.y, 0.0, 1.0), 0.55));
    vec3 color = mix(body, sky, fresnel * 0.85);
    float sun = pow(max(dot(r, -uLightDir), 0.0), 180.0);
    color += uLightColor * sun * 1.4 * sunlit;
#ifdef FOAM
#if WAKES + SHORES > 0
    float foam = foamAt(vWorld.xz);
    if (foam > 0.0) {
        // Broken up by a pattern that drifts, so it reads as bubbles rather than paint.
        vec2 b = vWorld.xz * 1.3;
        float bubbles = 0.5 + 0.25 * sin(b.x * 1.3 + sin(b.y * 1.7 + uTime * 0.8)) +
                        0.25 * sin(b.y * 2.3 - b.x * 0.7 + 2.0 * sin(b.x * 0.5) + uTime * 1.1);
        float cover = smoothstep(0.2, 0.6, foam * (0.3 + 1.2 * bubbles));
        vec3 white = vec3(0.93, 0.96, 0.98) * (uAmbient + uLightColor * 0.55 * sunlit);
        color = mix(color, white, cover * 0.9);
    }
#endif
#endif
    oColor = vec4(applyFog(color, vWorld), 1.0);
}
)";

}  // namespace

GlShaderSource mesh() { return {kMeshVertex, std::string(kFogChunk) + kMeshFragment}; }

GlShaderSource shadowedMesh() {
    return {kMeshVertex, std::string("#define SHADOWS\n") + kFogChunk + kShadowChunk + kMeshFragment};
}

GlShaderSource shadowCaster() { return {kCasterVertex, kCasterFragment}; }

GlShaderSource sky() { return {kSkyVertex, kSkyFragment}; }

GlShaderSource grade() { return {kSkyVertex, kGradeFragment}; }

GlShaderSource sea() {
    return {std::string(kWaveChunk) + kSeaVertex, std::string(kWaveChunk) + kFogChunk + kSeaFragment};
}

GlShaderSource detailedSea(bool shadows, bool detail, int wakes, int shores) {
    std::string defines = shadows ? "#define SHADOWS\n" : "";
    if (detail)
        defines += "#define FOAM\n#define WAKES " + std::to_string(wakes) + "\n#define SHORES " +
                   std::to_string(shores) + "\n";
    return {defines + kWaveChunk + kShadowChunk + kSeaVertex,
            defines + kWaveChunk + kFogChunk + kShadowChunk + kSeaFragment};
}

}  // namespace skipper::GlShaders
