// The same wave sum in both sea stages: the vertex stage moves the grid, the fragment stage takes
// its normal per pixel (plus ripples too small for the grid).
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
