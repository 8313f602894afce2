// The values of each copy of a mesh drawn in one call (see GlViewPasses): eight vec4 a copy, in
// this order: the model matrix's columns, the normal matrix's columns (the first one's w says
// whether the copy is lit) and the color. MAX_INSTANCES is set by the program's source.
layout(std140) uniform Instances {
    vec4 uInstances[MAX_INSTANCES * 8];
};
int instanceBase() { return gl_InstanceID * 8; }
mat4 instanceModel() {
    int b = instanceBase();
    return mat4(uInstances[b], uInstances[b + 1], uInstances[b + 2], uInstances[b + 3]);
}
