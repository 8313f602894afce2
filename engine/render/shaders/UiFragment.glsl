// The color times the picture (the font atlas is white where there is ink).
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
