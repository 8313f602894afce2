// Depth only, from the sun, into the shadow map.
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (instanceModel() * vec4(aPosition, 1.0)); }
