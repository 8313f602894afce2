uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end; end <= start: none
vec3 applyFog(vec3 color, vec3 world) {
    if (uFogRange.y <= uFogRange.x) return color;
    float d = distance(world, uCameraPos);
    float f = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    return mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
}
