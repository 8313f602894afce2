/*
 * Lets a frame's 3D views draw into an off-screen framebuffer and then puts that picture into the
 * window. Each frame calls begin, draws the views into the framebuffer it returns, then calls
 * finish; the drawn flag carries begin's choice over to finish. A picture smaller than the window
 * is stretched by a shader program, while one of equal size, which occurs only when the window
 * lacks depth, is blitted. Everything here needs the GL context current, the destructor included.
 */
#include "engine/render/GlWindowScale.h"

#include <optional>
#include <stdexcept>

#include "engine/render/GlApi.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlResources.h"
#include "engine/render/GlShaders.h"

namespace skipper {

struct GlWindowScale::Impl {
    std::string header;
    std::optional<GlProgram> program;  // built at first use
    GLuint fbo = 0, color = 0, depth = 0, vao = 0;
    glm::ivec2 size{0}, window{0};
    bool drawn = false;
    bool windowHasDepth = true;

    // GL ignores the name 0 in these deletes, so this also works when nothing was made. Zeroing
    // the size makes the next off-screen begin build new buffers.
    void release() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        size = {0, 0};
    }

    void make(glm::ivec2 s) {
        release();
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        // Eight bits a channel: the sky's gradient would band in 565.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.x, s.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GL's default minifying filter expects mipmaps, and this texture has only level 0.
        setLinearClamped();
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        // As deep as the window's own: the sea meets the quays far off.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, s.x, s.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        // Must be asked while the new framebuffer is still bound; the result is judged after the
        // window's is bound again.
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const std::string what = "the scaled window " + std::to_string(s.x) + "x" + std::to_string(s.y);
        try {
            checkGl("creating " + what);
            if (status != GL_FRAMEBUFFER_COMPLETE)
                throw std::runtime_error("GlRenderDevice: " + what + " is incomplete");
        } catch (...) {
            // Leaves the size at zero, so a later begin tries again instead of using half-made
            // buffers.
            release();
            throw;
        }
        size = s;
    }
};

GlWindowScale::GlWindowScale(std::string header) : impl_(std::make_unique<Impl>()) {
    impl_->header = std::move(header);
    glGenVertexArrays(1, &impl_->vao);
    GLint type = GL_NONE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Framebuffer 0 has to be bound for this query; GL_NONE as the answer means the window has no
    // depth buffer.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    impl_->windowHasDepth = type != GL_NONE;
}

GlWindowScale::~GlWindowScale() {
    impl_->release();
    glDeleteVertexArrays(1, &impl_->vao);
}

uint32_t GlWindowScale::begin(glm::ivec2 view, glm::ivec2 window) {
    Impl& g = *impl_;
    g.drawn = false;
    // For a 1920x1080 window, a 1440x810 view skips this and gets an off-screen buffer. A
    // 1920x1080 view returns 0 if the window has depth, otherwise it gets a buffer of the window's
    // size.
    if (view.x >= window.x && view.y >= window.y) {
        view = window;
        if (g.windowHasDepth) {
            if (g.fbo) g.release();
            return 0;
        }
    }
    if (view != g.size) g.make(view);
    g.window = window;
    g.drawn = true;
    return g.fbo;
}

bool GlWindowScale::windowHasDepth() const { return impl_->windowHasDepth; }

void GlWindowScale::finish() {
    Impl& g = *impl_;
    if (!g.drawn) return;
    g.drawn = false;
    if (g.size == g.window) {  // a window without depth of its own: copied as it is
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Equal sizes need no filtering, and only color is copied because the window has no depth
        // to receive.
        glBlitFramebuffer(0, 0, g.size.x, g.size.y, 0, 0, g.size.x, g.size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, g.window.x, g.window.y);
        return;
    }
    if (!g.program) {
        const GlShaderSource s = GlShaders::upscale();
        g.program.emplace("upscale", g.header, s.vertex, s.fragment);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, g.window.x, g.window.y);
    // State left on by the views could clip, reject or blend the picture.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The depth mask also governs depth clears, so it is left on for whoever clears next.
    glDepthMask(GL_TRUE);
    g.program->use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.color);
    glUniform1i(g.program->uniform("uPicture"), 0);
    // Core-profile GL needs a vertex array bound to draw, even this one without attributes.
    glBindVertexArray(g.vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

}  // namespace skipper
