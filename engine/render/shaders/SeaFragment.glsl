in vec3 vWorld;
in float vHeight;
in vec4 vPhase;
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
    vec2 slope = seaSlope(vPhase);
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
    vec3 n = normalize(vec3(-slope.x + ripple.x, 1.0, -slope.y + ripple.y));
    vec3 toEye = normalize(uCameraPos - vWorld);
    float facing = max(dot(n, toEye), 0.0);
    float away = 1.0 - facing, away2 = away * away;
    float fresnel = 0.02 + 0.98 * away2 * away2 * away;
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
