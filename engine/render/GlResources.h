#pragma once
// What the GL device keeps on the GPU: a mesh's vertex array and buffers, a render target's
// framebuffers, and the calls that check, make and free them, shared by the device's resources and
// its view passes. The GL headers stay in the .cpp (handles are GL's unsigned names).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/MeshData.h"

namespace skipper {

struct GlVertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
};
static_assert(sizeof(GlVertex) == 28, "vertex layout is packed");

struct GlMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    std::vector<SubMesh> subMeshes;
};

struct GlTarget {
    uint32_t msaaFbo = 0, colorRb = 0, depthRb = 0;
    uint32_t resolveFbo = 0, texture = 0;
    int width = 0, height = 0;
};

// Throws std::runtime_error naming `what` when GL has recorded an error (and clears the rest).
void checkGl(const std::string& what);

// A vertex array over position, normal and color, with its index buffer.
GlMesh uploadGlMesh(const std::vector<GlVertex>& vertices, const std::vector<uint32_t>& indices);
void deleteGlMesh(GlMesh& mesh);
// Frees a target's framebuffers, buffers and texture.
void deleteGlTarget(GlTarget& target);
// Linear filtering, clamped at the edges, for the texture bound to GL_TEXTURE_2D.
void setLinearClamped();

}  // namespace skipper
