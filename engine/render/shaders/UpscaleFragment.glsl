// The window's 3D picture, drawn at a fraction of its pixels, spread over the whole window; the
// texture's linear filter blends the four nearest pixels.
in vec2 vNdc;
uniform sampler2D uPicture;
layout(location = 0) out vec4 oColor;
void main() { oColor = vec4(texture(uPicture, vNdc * 0.5 + 0.5).rgb, 1.0); }
