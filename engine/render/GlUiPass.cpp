/*
 * Turns a frame's ImGui draw data into GL calls: the lists are copied into one vertex and one
 * index buffer, then each command is drawn from its place in them under its own scissor and
 * texture. Construction makes the GL objects and registers the font texture with ImGui's IO, and
 * release() takes that back, so an ImGui context must be current at both ends. Within draw(),
 * setUpState() comes before upload(), because the uploads go to the buffers it has bound.
 */
#include "engine/render/GlUiPass.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <imgui.h>

#include "engine/render/GlApi.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlResources.h"
#include "engine/render/GlShaders.h"

namespace skipper {

namespace {
// ImGui can be configured for 16 or 32-bit indices, and the type given to glDrawElements has to
// follow, or the index buffer would be read at the wrong stride.
constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

// ImGui's RGBA copy of the atlas is white with the glyphs in alpha: four times what the glyphs
// need. One channel instead, read as white with that alpha (swizzled; a browser has no swizzle,
// so there luminance and alpha, two bytes). Where that fails, the RGBA copy after all.
GLuint uploadFonts(ImFontAtlas& atlas) {
    unsigned char* alpha = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&alpha, &w, &h);
    // The RGBA copy goes first, so the one channel is never made beside it.
    IM_FREE(atlas.TexPixelsRGBA32);
    // The atlas must not keep a pointer to freed memory, and GetTexDataAsRGBA32 makes its copy
    // anew only when it finds null here.
    atlas.TexPixelsRGBA32 = nullptr;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    setLinearClamped();
    // Rows are packed without padding. At the default alignment of 4, a one-byte row 510 texels
    // wide would be read as 512 bytes and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    std::vector<unsigned char> la(size_t(w) * size_t(h) * 2, 255);
    // The vector starts as all 255, so luminance is white already and only the second byte of each
    // pair is written.
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) la[i * 2 + 1] = alpha[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, w, h, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, la.data());
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
    if (glGetError() != GL_NO_ERROR) {
        unsigned char* rgba = nullptr;
        atlas.GetTexDataAsRGBA32(&rgba, &w, &h);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}
}  // namespace

struct GlUiPass::Impl {
    GlProgram program;
    int uProjection = -1;
    GLuint vao = 0, vbo = 0, ibo = 0, fontTexture = 0;
    GLsizeiptr vertexCapacity = 0, indexCapacity = 0;  // in bytes

    explicit Impl(const std::string& glslVersion) {
        const GlShaderSource s = GlShaders::ui();
        program = GlProgram("UI", glslVersion + "\n", s.vertex, s.fragment);
        program.use();
        // A sampler's unit is stored in the program, so once is enough; draw() binds its textures
        // on unit 0 to match.
        glUniform1i(program.uniform("uTexture"), 0);
        uProjection = program.uniform("uProjection");

        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);  // kept by the VAO
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        glBindVertexArray(0);

        ImGuiIO& io = ImGui::GetIO();
        fontTexture = uploadFonts(*io.Fonts);
        // ImGui hands this ID back in the draw commands that use the font, where draw() casts it
        // to a GL name again.
        io.Fonts->SetTexID(ImTextureID(uintptr_t(fontTexture)));
        // Lists past 65,536 vertices go on at an offset rather than overflowing 16-bit indices.
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        io.BackendRendererName = "skipper";
        // A constructor that throws never runs ~Impl, so what was made and registered is released
        // by hand before the error goes on.
        try {
            checkGl("setting up the UI");
        } catch (...) {
            release();
            throw;
        }
    }

    ~Impl() { release(); }

    void release() {
        ImGuiIO& io = ImGui::GetIO();
        // Cleared only while it still names this texture; an ID set by other code since then
        // stays.
        if (io.Fonts->TexID == ImTextureID(uintptr_t(fontTexture))) io.Fonts->SetTexID(ImTextureID{});
        io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
        io.BackendRendererName = nullptr;
        glDeleteTextures(1, &fontTexture);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
        fontTexture = vbo = ibo = vao = 0;
    }

    // Runs at the start of a frame and again when a command asks for a state reset. The scissor
    // box, the texture and the attribute pointers are left to draw(), which sets them per command.
    void setUpState(const ImDrawData& data, int width, int height) const {
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        // Alpha has a source factor of one, so coverage adds up in the framebuffer: 0.5 drawn over
        // 0 leaves 0.5, where GL_SRC_ALPHA would leave 0.25.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
        const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
        // Column by column, from ImGui's y-down coordinates to clip space. For 800x600 at the
        // origin, x = 800 gives 2 - 1 = 1, y = 0 gives 1 (the top) and y = 600 gives -2 + 1 = -1.
        const float projection[16] = {
            2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
        program.use();
        glUniformMatrix4fv(uProjection, 1, GL_FALSE, projection);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
    }

    // The vertices from `first` on: ES 3.0 has no base vertex, so the attributes start there.
    static void pointAt(size_t first) {
        // A byte offset into whatever is bound to GL_ARRAY_BUFFER at this moment, so vbo must be
        // bound when this runs.
        const size_t at = first * sizeof(ImDrawVert);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), (void*)(at + offsetof(ImDrawVert, pos)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), (void*)(at + offsetof(ImDrawVert, uv)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                              (void*)(at + offsetof(ImDrawVert, col)));
    }

    // Every list of the frame in one vertex and one index buffer, grown (never shrunk) as needed.
    // Each frame starts on fresh storage: writing into the storage the last frame still draws from
    // would make a browser's GPU process wait for that frame to finish.
    void upload(const ImDrawData& data) {
        const GLsizeiptr vertexBytes = GLsizeiptr(data.TotalVtxCount) * GLsizeiptr(sizeof(ImDrawVert));
        const GLsizeiptr indexBytes = GLsizeiptr(data.TotalIdxCount) * GLsizeiptr(sizeof(ImDrawIdx));
        // Half as much again is added, so a slowly growing UI does not change the size every
        // frame: a need of 100,000 bytes gives 150,000, one of 10,000 gives the least, 65,536.
        if (vertexBytes > vertexCapacity) vertexCapacity = std::max(vertexBytes + vertexBytes / 2, GLsizeiptr(1) << 16);
        if (indexBytes > indexCapacity) indexCapacity = std::max(indexBytes + indexBytes / 2, GLsizeiptr(1) << 15);
        glBufferData(GL_ARRAY_BUFFER, vertexCapacity, nullptr, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexCapacity, nullptr, GL_STREAM_DRAW);
        // Lists are packed end to end in CmdLists order. draw() walks them in the same order,
        // counting elements instead of bytes, so the two loops must stay in step.
        GLintptr vertexAt = 0, indexAt = 0;
        for (int n = 0; n < data.CmdListsCount; ++n) {
            const ImDrawList& list = *data.CmdLists[n];
            const GLsizeiptr v = GLsizeiptr(list.VtxBuffer.Size) * GLsizeiptr(sizeof(ImDrawVert));
            const GLsizeiptr i = GLsizeiptr(list.IdxBuffer.Size) * GLsizeiptr(sizeof(ImDrawIdx));
            if (v > 0) glBufferSubData(GL_ARRAY_BUFFER, vertexAt, v, list.VtxBuffer.Data);
            if (i > 0) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, indexAt, i, list.IdxBuffer.Data);
            vertexAt += v;
            indexAt += i;
        }
    }

    void draw(const ImDrawData& data) {
        const int width = int(data.DisplaySize.x * data.FramebufferScale.x);
        const int height = int(data.DisplaySize.y * data.FramebufferScale.y);
        if (width <= 0 || height <= 0 || data.TotalIdxCount <= 0) return;
        setUpState(data, width, height);
        upload(data);

        const ImVec2 clipOff = data.DisplayPos, clipScale = data.FramebufferScale;
        // What is set already: neighbouring commands mostly share their clip and texture.
        GLint scissor[4] = {0, 0, -1, -1};
        ImTextureID texture{};
        // Kept apart from the ID, since a command may carry the very value `texture` starts with.
        bool textureSet = false;
        size_t listVertices = 0, listIndices = 0;
        size_t pointed = size_t(-1);
        for (int n = 0; n < data.CmdListsCount; ++n) {
            const ImDrawList& list = *data.CmdLists[n];
            for (const ImDrawCmd& cmd : list.CmdBuffer) {
                if (cmd.UserCallback) {
                    // This callback is a marker value, not a function, so it must be caught before
                    // the call below.
                    if (cmd.UserCallback == ImDrawCallback_ResetRenderState) {
                        setUpState(data, width, height);
                    } else {
                        cmd.UserCallback(&list, &cmd);
                    }
                    // A callback may have changed GL behind these records, so they are made to
                    // match nothing: a box that is drawn never has a negative width. The next
                    // command then sets all three again.
                    scissor[2] = -1;
                    textureSet = false;
                    pointed = size_t(-1);
                    continue;
                }
                // Clip corners go from ImGui's coordinates to framebuffer pixels: at scale 2 and
                // origin 0, x from 10 to 60 becomes 20 to 120.
                const ImVec2 lo((cmd.ClipRect.x - clipOff.x) * clipScale.x, (cmd.ClipRect.y - clipOff.y) * clipScale.y);
                const ImVec2 hi((cmd.ClipRect.z - clipOff.x) * clipScale.x, (cmd.ClipRect.w - clipOff.y) * clipScale.y);
                // An empty clip shows nothing, and glScissor rejects a negative size.
                if (hi.x <= lo.x || hi.y <= lo.y) continue;
                // GL's rows count up from the bottom.
                const GLint box[4] = {GLint(lo.x), GLint(float(height) - hi.y), GLint(hi.x - lo.x), GLint(hi.y - lo.y)};
                if (!std::equal(box, box + 4, scissor)) {
                    glScissor(box[0], box[1], box[2], box[3]);
                    std::copy(box, box + 4, scissor);
                }
                if (!textureSet || cmd.GetTexID() != texture) {
                    texture = cmd.GetTexID();
                    textureSet = true;
                    glBindTexture(GL_TEXTURE_2D, GLuint(uintptr_t(texture)));
                }
                // VtxOffset counts within its list. After a first list of 100 vertices, a command
                // of the second with offset 0 starts at 100, and its index 0 means that vertex.
                if (listVertices + cmd.VtxOffset != pointed) {
                    pointed = listVertices + cmd.VtxOffset;
                    pointAt(pointed);
                }
                glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), kIndexType,
                               (const void*)((listIndices + cmd.IdxOffset) * sizeof(ImDrawIdx)));
            }
            listVertices += size_t(list.VtxBuffer.Size);
            listIndices += size_t(list.IdxBuffer.Size);
        }

        // Unbound so that an index buffer bound later by other code does not replace the one this
        // VAO holds.
        glBindVertexArray(0);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
    }
};

GlUiPass::GlUiPass(const std::string& glslVersion) : impl_(std::make_unique<Impl>(glslVersion)) {}

// Defaulted here because unique_ptr can destroy Impl only where its definition is known.
GlUiPass::~GlUiPass() = default;

void GlUiPass::draw(const ImDrawData& data) { impl_->draw(data); }

}  // namespace skipper
