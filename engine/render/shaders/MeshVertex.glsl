layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
flat out vec4 vTint;
flat out float vLit;
void main() {
    int b = instanceBase();
    vec4 world = instanceModel() * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uInstances[b + 4].xyz, uInstances[b + 5].xyz, uInstances[b + 6].xyz) * aNormal;
    vColor = aColor;
    vTint = uInstances[b + 7];
    vLit = uInstances[b + 4].w;
    gl_Position = uViewProj * world;
}
