// The same wave sum in both sea stages: the vertex stage moves the grid by the heights and hands
// on the phases, the fragment stage takes its normal per pixel from their slopes (plus ripples too
// small for the grid). A phase is affine in the position, so the interpolated one is exact and no
// pixel works it out again.
uniform float uTime;
uniform float uWaveHeight;
uniform float uWaveLength;
const vec2 kDir[4] = vec2[4](vec2(0.8, 0.6), vec2(-0.55, 0.83), vec2(0.97, -0.24), vec2(-0.2, -0.98));
const vec4 kLength = vec4(1.0, 0.61, 0.37, 0.23);
const vec4 kHeight = vec4(1.0, 0.55, 0.3, 0.16);
const vec4 kPhase = vec4(0.0, 1.7, 4.1, 2.6);
vec4 seaNumbers() { return 6.2831853 / (uWaveLength * kLength); }
vec4 seaPhases(vec2 p) {
    vec4 k = seaNumbers();
    vec4 w = sqrt(9.81 * k);  // deep-water waves: longer ones run faster
    vec4 along = vec4(dot(kDir[0], p), dot(kDir[1], p), dot(kDir[2], p), dot(kDir[3], p));
    return k * along - w * uTime + kPhase;
}
float seaHeight(vec4 phase) { return dot(uWaveHeight * kHeight, sin(phase)); }
// The slope along world x and z.
vec2 seaSlope(vec4 phase) {
    vec4 s = uWaveHeight * kHeight * seaNumbers() * cos(phase);
    return s.x * kDir[0] + s.y * kDir[1] + s.z * kDir[2] + s.w * kDir[3];
}
