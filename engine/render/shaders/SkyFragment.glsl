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
