// Over the finished view, blended in as (view - uBlack) * color: darker toward the corners, a cast
// from the sun's color and the sky's grade, and a touch of contrast from the lowered black. No
// read of the view is needed, so it stays one cheap pass.
in vec2 vNdc;
uniform vec3 uTint;
uniform float uVignette;
uniform float uBlack;
layout(location = 0) out vec4 oColor;
void main() {
    float r = length(vNdc * vec2(1.0, 0.85));
    oColor = vec4(uTint * (1.0 - uVignette * smoothstep(0.5, 1.4, r)), uBlack);
}
