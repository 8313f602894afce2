/*
 * Makes, checks and frees the GL objects that the device and its view passes use. uploadGlMesh
 * records the buffers and attribute layout in a vertex array, so binding that array later brings
 * them all back. The delete functions reset their struct to zero names, which GL ignores when
 * deleting, so a half-made or already freed one can be passed.
 */
#include "engine/render/GlResources.h"

#include <cstddef>
#include <stdexcept>
#include <type_traits>

#include "engine/render/GlApi.h"

namespace skipper {

static_assert(std::is_same_v<GLuint, uint32_t>, "GL names are kept as uint32_t");

namespace {
std::string glErrorText(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        default: return "GL error " + std::to_string(e);
    }
}
}  // namespace

void checkGl(const std::string& what) {
    // GL keeps an error until it is read, so one left by an earlier unchecked call is reported
    // under this `what`.
    const GLenum e = glGetError();
    if (e != GL_NO_ERROR) {
        while (glGetError() != GL_NO_ERROR) {}
        throw std::runtime_error("GlRenderDevice: " + what + " failed with " + glErrorText(e));
    }
}

GlMesh uploadGlMesh(const std::vector<GlVertex>& vertices, const std::vector<uint32_t>& indices) {
    GlMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GlVertex)), vertices.data(), GL_STATIC_DRAW);
    // The vertex array remembers this binding, so the index buffer must be bound while the array
    // is, and not unbound before it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlVertex), (void*)offsetof(GlVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GlVertex), (void*)offsetof(GlVertex, normal));
    glEnableVertexAttribArray(2);
    // Normalized: byte 255 reaches the shader as 1.0, 51 as 0.2.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex), (void*)offsetof(GlVertex, color));
    glBindVertexArray(0);
    m.indexCount = GLsizei(indices.size());
    return m;
}

void deleteGlMesh(GlMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = GlMesh{};
}

void setLinearClamped() {
    // GL's default minifying filter wants mipmaps; without this a texture with one level would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void deleteGlTarget(GlTarget& t) {
    glDeleteFramebuffers(1, &t.msaaFbo);
    glDeleteFramebuffers(1, &t.resolveFbo);
    glDeleteRenderbuffers(1, &t.colorRb);
    glDeleteRenderbuffers(1, &t.depthRb);
    glDeleteTextures(1, &t.texture);
    t = GlTarget{};
}

}  // namespace skipper
