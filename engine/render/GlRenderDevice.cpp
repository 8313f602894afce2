/*
 * Keeps the GL objects behind the render device's ids and draws each frame's views. Meshes and
 * targets sit in maps under the caller's id, while a texture's id is its GL name. A frame runs
 * from frameStarted, which picks the framebuffer for window views, through renderView for each
 * batch, to frameFinished, which ends the window scaling and may release the shader compiler.
 * Creating a resource checks for GL errors at the end and frees what it made before throwing, so a
 * failed call leaves no entry behind. The context must still be current in the destructor.
 */
#include "engine/render/GlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/render/GlApi.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlResources.h"
#include "engine/render/GlViewPasses.h"
#include "engine/render/GlWindowScale.h"

namespace skipper {

namespace {
// Clamped first, so values outside 0..1 cannot wrap round: 1.2 gives 255, 0.5 gives 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

struct GlRenderDevice::Impl {
    bool gles = true;
    std::string header;
    std::string backendName;
    GLint maxRenderbufferSize = 0;
    GLint maxSamples = 0;
    std::unordered_map<uint32_t, GlMesh> meshes;
    std::unordered_map<uint32_t, GlTarget> targets;
    std::unique_ptr<GlViewPasses> passes;
    std::unique_ptr<GlWindowScale> scale;
    uint32_t windowFbo = 0;     // where this frame's window views go (0: the window itself)
    uint64_t linkedBefore = 0;  // GlProgram::linkedCount() when this frame began
};

GlRenderDevice::GlRenderDevice() : impl_(std::make_unique<Impl>()) {
    if (!SDL_GL_GetCurrentContext())
        throw std::runtime_error("GlRenderDevice: no OpenGL context is current (open the window first)");
    Impl& g = *impl_;
    const GlContext::Version made = GlContext::version();
    g.gles = made.gles;
    // One number makes the comparison simple: 3.2 becomes 32, below the 33 that desktop GL needs
    // but enough for ES.
    const int version = made.major * 10 + made.minor;
    if ((g.gles && version < 30) || (!g.gles && version < 33))
        throw std::runtime_error("GlRenderDevice: needs OpenGL ES 3.0 or OpenGL 3.3, the context is " +
                                 std::string(g.gles ? "ES " : "") + std::to_string(version / 10) + "." +
                                 std::to_string(version % 10));
    // GLSL wants the #version line before any other code, so this header goes in front of the
    // sources; its first line must agree with glslVersion().
    g.header = g.gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    g.backendName = g.gles ? "gles3" : "gl33";
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &g.maxRenderbufferSize);
    glGetIntegerv(GL_MAX_SAMPLES, &g.maxSamples);

    g.passes = std::make_unique<GlViewPasses>(g.header, g.meshes);
    g.scale = std::make_unique<GlWindowScale>(g.header);
    // If this throws, the destructor does not run; impl_, already built, frees the passes and the
    // scaler itself.
    checkGl("setting up");
}

GlRenderDevice::~GlRenderDevice() {
    // Done here because virtual calls from the base destructor would no longer reach this class,
    // and impl_ would be gone.
    releaseAll();
    impl_->passes.reset();
    impl_->scale.reset();
}

const char* GlRenderDevice::backendName() const { return impl_->backendName.c_str(); }

bool GlRenderDevice::isGles() const { return impl_->gles; }

const char* GlRenderDevice::glslVersion() const { return impl_->gles ? "#version 300 es" : "#version 330 core"; }

int GlRenderDevice::maxTargetSize() const { return impl_->maxRenderbufferSize; }

// Packs the mesh into 28-byte vertices and uploads it. `normals` must be as long as `positions`,
// and so must `colors` unless it is empty, which means white. `id` must not be in use, since the
// last line replaces an entry without freeing its GL objects.
void GlRenderDevice::createMesh(uint32_t id, const MeshData& mesh) {
    std::vector<GlVertex> vertices(mesh.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        const glm::vec3& n = mesh.normals[i];
        const glm::vec4 c = mesh.colors.empty() ? glm::vec4(1.0f) : mesh.colors[i];
        vertices[i] = GlVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}};
    }
    GlMesh m = uploadGlMesh(vertices, mesh.indices);
    for (size_t s = 0; s < mesh.subMeshCount(); ++s) m.subMeshes.push_back(mesh.subMesh(s));
    try {
        checkGl("uploading mesh '" + mesh.name + "'");
    } catch (...) {
        deleteGlMesh(m);
        throw;
    }
    impl_->meshes[id] = m;
}

void GlRenderDevice::destroyMesh(uint32_t id) {
    auto it = impl_->meshes.find(id);
    if (it == impl_->meshes.end()) return;
    deleteGlMesh(it->second);
    impl_->meshes.erase(it);
}

uint32_t GlRenderDevice::createTexture(const Image& image) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    setLinearClamped();
    // Rows are packed without padding: 5 RGB pixels take 15 bytes, where GL's default alignment of
    // 4 would step 16 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Anything but 4 channels is read as RGB, so `pixels` must then hold 3 bytes for each pixel.
    const bool rgba = image.channels == 4;
    glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_RGB8, image.width, image.height, 0, rgba ? GL_RGBA : GL_RGB,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    try {
        checkGl("uploading a " + std::to_string(image.width) + "x" + std::to_string(image.height) + " texture");
    } catch (...) {
        glDeleteTextures(1, &texture);
        throw;
    }
    return texture;
}

// GL ignores 0 and names it does not know, so no lookup is needed.
void GlRenderDevice::destroyTexture(uint32_t id) {
    const GLuint texture = id;
    glDeleteTextures(1, &texture);
}

// Makes two framebuffers: a multisampled one with color and depth to draw into, and a plain one
// over the texture that receives the resolved color. nativeTargetTexture and readTarget use the
// second.
void GlRenderDevice::createTarget(uint32_t id, int width, int height) {
    const Impl& g = *impl_;
    GlTarget t;
    t.width = width;
    t.height = height;
    // 2x multisampling, or as much as the context has (0 means a plain buffer, still resolved).
    const GLsizei samples = std::min<GLint>(2, g.maxSamples);

    glGenRenderbuffers(1, &t.colorRb);
    glBindRenderbuffer(GL_RENDERBUFFER, t.colorRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGB565, width, height);
    glGenRenderbuffers(1, &t.depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depthRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT16, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &t.msaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depthRb);
    // The status is that of the framebuffer bound now, so it is read before the next one is bound
    // and judged after both are made.
    const GLenum drawStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);

    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // Same format as the color renderbuffer: ES 3.0 refuses to resolve a multisampled buffer into
    // a different one.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, width, height, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
    setLinearClamped();
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &t.resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    const GLenum resolveStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const std::string what = "render target " + std::to_string(width) + "x" + std::to_string(height);
    try {
        checkGl("creating " + what);
        if (drawStatus != GL_FRAMEBUFFER_COMPLETE || resolveStatus != GL_FRAMEBUFFER_COMPLETE) {
            char status[32];
            std::snprintf(status, sizeof status, "0x%04x/0x%04x", unsigned(drawStatus), unsigned(resolveStatus));
            throw std::runtime_error("GlRenderDevice: " + what + " is incomplete (status " + status + ")");
        }
    } catch (...) {
        deleteGlTarget(t);
        throw;
    }
    impl_->targets[id] = t;
}

void GlRenderDevice::destroyTarget(uint32_t id) {
    auto it = impl_->targets.find(id);
    if (it == impl_->targets.end()) return;
    deleteGlTarget(it->second);
    impl_->targets.erase(it);
}

// Asks the driver rather than repeating what was requested, since it may give more samples or
// bits. An unknown `id` throws std::out_of_range from at().
RenderTargetInfo GlRenderDevice::queryTarget(uint32_t id) const {
    const GlTarget& t = impl_->targets.at(id);
    RenderTargetInfo info;
    info.id = id;
    auto query = [](GLuint rb, GLenum what) {
        GLint v = 0;
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, what, &v);
        return int(v);
    };
    info.width = query(t.colorRb, GL_RENDERBUFFER_WIDTH);
    info.height = query(t.colorRb, GL_RENDERBUFFER_HEIGHT);
    info.colorFormat =
        query(t.colorRb, GL_RENDERBUFFER_INTERNAL_FORMAT) == GL_RGB565 ? ColorFormat::Rgb565 : ColorFormat::Unknown;
    info.redBits = query(t.colorRb, GL_RENDERBUFFER_RED_SIZE);
    info.greenBits = query(t.colorRb, GL_RENDERBUFFER_GREEN_SIZE);
    info.blueBits = query(t.colorRb, GL_RENDERBUFFER_BLUE_SIZE);
    info.samples = query(t.colorRb, GL_RENDERBUFFER_SAMPLES);
    info.depthBits = query(t.depthRb, GL_RENDERBUFFER_DEPTH_SIZE);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return info;
}

uint32_t GlRenderDevice::nativeTargetTexture(uint32_t id) const { return impl_->targets.at(id).texture; }

bool GlRenderDevice::fullScaleIsCopied() const { return !impl_->scale->windowHasDepth(); }

void GlRenderDevice::frameStarted() {
    // Taken before the frame's views draw, so frameFinished notices a program that one of them
    // builds.
    impl_->linkedBefore = GlProgram::linkedCount();
    impl_->windowFbo = impl_->scale->begin(windowViewSize(), drawableSize());
}

void GlRenderDevice::frameFinished() {
    Impl& g = *impl_;
    g.scale->finish();
    // Programs are built at their first use, most in a level's first frames. Mesa keeps its GLSL
    // compiler's built-in functions (about 6 MB) until told to let them go, and the compiling
    // leaves the heap with free pages among the kept ones: both go back once a frame that built
    // programs has drawn its 3D (6-7 MB less at the peak of a level on llvmpipe, BM_PeakMemory).
    // The UI's program, built with the device, waits for the next frame that builds one: letting
    // it go in the first frame kept that frame off the screen 3-6 ms longer. A later program
    // brings the compiler back for its own frame.
    if (GlProgram::linkedCount() != g.linkedBefore) {
        glReleaseShaderCompiler();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }
}

void GlRenderDevice::renderView(const ViewBatch& batch) {
    Impl& g = *impl_;
    // Target 0 means the window: the pointer is null and windowFbo, set in frameStarted, says
    // where to draw.
    const GlTarget* target = batch.params.target ? &g.targets.at(batch.params.target) : nullptr;
    g.passes->draw(batch, target, g.windowFbo);
#ifndef __EMSCRIPTEN__
    // In a browser every glGetError waits for the GPU process to finish all queued work; WebGL
    // reports its errors in the console anyway.
    checkGl("drawing a view");
#endif
}

std::vector<uint8_t> GlRenderDevice::readTarget(uint32_t target, int width, int height) {
    // glReadPixels cannot read a multisampled framebuffer, so a target is read through its
    // resolved copy. Target 0 reads framebuffer 0, not windowFbo.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target ? impl_->targets.at(target).resolveFbo : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Four bytes a pixel, bottom row first: 4 by 2 gives 32 bytes, the first 16 from the lowest
    // row.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    checkGl("reading pixels");
    return pixels;
}

}  // namespace skipper
