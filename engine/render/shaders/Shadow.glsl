// The sun's shadow map; 1 lit, 0 in shade. Each tap is filtered (a compared map read with linear
// filtering blends its four nearest results); meshes take four taps a texel apart for softer
// edges, the sea, which fills most of the screen, one.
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
