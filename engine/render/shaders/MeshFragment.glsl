in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
flat in vec4 vTint;  // the item's color, which multiplies the vertex colors
flat in float vLit;  // 0: full color, no light or shade
uniform vec3 uLightDir;     // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 base = vTint * vColor;
    vec3 rgb = base.rgb;
    if (vLit != 0.0) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDir), 0.0);
#ifdef SHADOWS
        if (diffuse > 0.0) diffuse *= sunLight(vWorld, n, uLightDir);
#endif
        // A little more ambient on faces turned to the sky than on those turned to the water.
        float hemisphere = 0.85 + 0.15 * n.y;
        rgb = base.rgb * (uAmbient * hemisphere + uLightColor * diffuse);
    }
    oColor = vec4(applyFog(rgb, vWorld), base.a);
}
