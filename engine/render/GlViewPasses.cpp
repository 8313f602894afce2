#include "engine/render/GlViewPasses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include <glm/gtc/type_ptr.hpp>
#include "engine/render/GlApi.h"

#include "engine/core/Worker.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlSeaGrid.h"
#include "engine/render/GlShaders.h"

namespace skipper {

using namespace GlSeaGrid;
using ViewBatch = RenderDevice::ViewBatch;

struct GlViewPasses::Impl {
    Impl(std::string header, const std::unordered_map<uint32_t, GlMesh>& meshes)
        : header(std::move(header)), meshes(meshes) {
        // Made on another thread meanwhile (deferred when no thread can be had), uploaded when first drawn.
        seaVertices = std::async(kOffThread, seaGrid);
        glGenVertexArrays(1, &emptyVao);
        glGenBuffers(2, instanceBuffers);
        GLint align = 0;
        glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
        runAlign = size_t(std::max<GLint>(align, 16)) / sizeof(glm::vec4);
    }
    ~Impl() {
        glDeleteBuffers(2, instanceBuffers);
        deleteGlMesh(sea);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowMap);
        glDeleteVertexArrays(1, &emptyVao);
    }

    std::string header;
    const std::unordered_map<uint32_t, GlMesh>& meshes;
    // Built at first use: a frame without 3D (the loading screen) does not wait for them.
    std::optional<GlProgram> meshProgram, skyProgram, seaProgram;
    // The high setting's: shadowed meshes, the shadow caster, the sea with shadows and foam.
    std::optional<GlProgram> shadowedMeshProgram, casterProgram, gradeProgram;
    // The high setting's sea, one program per count of wakes and shores, with shadows or without.
    std::map<int, GlProgram> detailedSeas;
    // Where the casters of the last shadow map lie in it: x0, y0, x1, y1 in 0..1.
    std::vector<glm::vec4> casterRects;
    GLuint shadowFbo = 0, shadowMap = 0;
    int shadowSize = 0;
    GLuint emptyVao = 0;  // the sky has no attributes, but a VAO must be bound
    GlMesh sea;
    std::future<SeaGrid> seaVertices;  // the grid, until it is uploaded

    // Items of one mesh (or sub-mesh) and winding drawn as copies in one call: in a software
    // renderer (a browser's especially) each call costs far more than its vertices.
    struct Run {
        uint32_t mesh = 0;
        int subMesh = -1;
        bool mirrored = false;
        size_t offset = 0;  // of its first copy's values in the instance buffer, in vec4
        int count = 0;
    };
    // What the runs are made of: an item, its place in the drawing order and its run's key.
    struct Pick {
        const DrawItem* item;
        bool mirrored;
        uint32_t place, first;  // first: the place of the first item of the same key
    };
    static constexpr size_t kBlockVec4s = size_t(GlShaders::kMaxInstances) * GlShaders::kInstanceVec4s;
    enum { kCasterBuffer, kItemBuffer };
    GLuint instanceBuffers[2] = {};
    size_t runAlign = 16;  // where a run may start in the buffer, in vec4
    // Reused from frame to frame, so a frame allocates nothing once they have grown.
    std::vector<Pick> picks;
    std::vector<glm::vec4> instanceData;
    std::vector<Run> casterRuns, itemRuns;
    size_t firstTransparentRun = 0;

    template <typename Source>
    GlProgram& built(std::optional<GlProgram>& program, const char* name, Source source) {
        if (!program) {
            const GlShaderSource s = source();
            program.emplace(name, header, s.vertex, s.fragment);
        }
        return *program;
    }

    // What every pass of a view needs, worked out once per view.
    struct ViewFrame {
        glm::mat4 viewProj;
        glm::vec3 cameraPos;
        glm::vec3 lightDir;            // normalised
        glm::vec3 skyTop, skyHorizon;  // what the sea reflects: the sky's, or the fog color
        bool shadows = false;          // the shadow map is drawn and bound for this view
        bool foam = false;
    };

    static ViewFrame viewFrame(const ViewBatch& batch) {
        const ViewParams& p = batch.params;
        ViewFrame f;
        f.viewProj = p.projection * p.view;
        f.cameraPos = glm::vec3(glm::inverse(p.view)[3]);
        f.lightDir = glm::normalize(p.light.direction);
        f.skyTop = batch.sky ? batch.sky->top : p.fog.color;
        f.skyHorizon = batch.sky ? batch.sky->horizon : p.fog.color;
        f.shadows = p.quality == RenderQuality::High && p.shadow.enabled && p.shadow.mapSize > 0;
        // The sea's detail (finer ripples, foam) on the window's views only: in a small off-screen
        // picture (the overview) it would be a few pixels of the frame's cost.
        f.foam = p.quality == RenderQuality::High && p.target == 0;
        return f;
    }

    // Binds the view's framebuffer and clears only this camera's rectangle.
    void beginView(const ViewBatch& batch, const GlTarget* target, GLuint windowFbo) {
        const ViewParams& p = batch.params;
        glBindFramebuffer(GL_FRAMEBUFFER, target ? target->msaaFbo : windowFbo);
        const glm::ivec4 vp = batch.pixelViewport;
        glViewport(vp.x, vp.y, vp.z, vp.w);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.z, vp.w);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_BLEND);
        if (p.clear == ClearFlags::ColorAndDepth) {
            glClearColor(p.clearColor.r, p.clearColor.g, p.clearColor.b, p.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (p.clear == ClearFlags::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
    }

    void makeShadowMap(int size) {
        if (shadowFbo && shadowSize == size) return;
        if (shadowFbo) {
            glDeleteFramebuffers(1, &shadowFbo);
            glDeleteTextures(1, &shadowMap);
        }
        shadowSize = size;
        glGenTextures(1, &shadowMap);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        // Sixteen bits hold the sun's box to millimetres, at half the memory of 24 (stored as 32).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                     nullptr);
        // Linear filtering of a compared map blends the four nearest results: softer edges for free.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        checkGl("creating the shadow map");
        if (status != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("GlRenderDevice: the " + std::to_string(size) + "x" + std::to_string(size) +
                                     " shadow map is incomplete");
    }

    static bool sameKey(const Pick& a, const Pick& b) {
        return a.item->mesh == b.item->mesh && a.item->subMesh == b.item->subMesh && a.mirrored == b.mirrored;
    }

    // Picks items for runs: `winding` keeps mirrored items apart (the casters are drawn two-sided).
    void pick(const DrawItem& item, bool winding) {
        const bool mirrored = winding && glm::determinant(glm::mat3(item.model)) < 0.0f;
        picks.push_back({&item, mirrored, uint32_t(picks.size()), 0});
    }

    // Makes the picks into runs appended to `runs`, their values appended to instanceData.
    // `gather`: the items of a key are drawn together where the first of them stands (the order of
    // opaque items only saves shading); otherwise only neighbours in the order share a run.
    void makeRuns(bool gather, std::vector<Run>& runs) {
        if (gather) {
            std::sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) {
                if (a.item->mesh != b.item->mesh) return a.item->mesh < b.item->mesh;
                if (a.item->subMesh != b.item->subMesh) return a.item->subMesh < b.item->subMesh;
                if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
                return a.place < b.place;
            });
            for (size_t i = 0; i < picks.size(); ++i)
                picks[i].first = i > 0 && sameKey(picks[i], picks[i - 1]) ? picks[i - 1].first : picks[i].place;
            std::sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) {
                return a.first != b.first ? a.first < b.first : a.place < b.place;
            });
        }
        for (size_t i = 0; i < picks.size(); ++i) {
            const DrawItem& item = *picks[i].item;
            if (i == 0 || !sameKey(picks[i], picks[i - 1]) || runs.back().count == GlShaders::kMaxInstances) {
                // Each run's range of the buffer is bound whole: it starts aligned.
                instanceData.resize((instanceData.size() + runAlign - 1) / runAlign * runAlign, glm::vec4(0.0f));
                runs.push_back({item.mesh, item.subMesh, picks[i].mirrored, instanceData.size(), 0});
            }
            ++runs.back().count;
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
            for (int c = 0; c < 4; ++c) instanceData.push_back(item.model[c]);
            for (int c = 0; c < 3; ++c)
                instanceData.push_back(glm::vec4(normalMatrix[c], c == 0 && item.lit ? 1.0f : 0.0f));
            instanceData.push_back(item.color);
        }
        picks.clear();
    }

    // Sends instanceData to the buffer; every run's range is a whole block long.
    void uploadInstances(GLuint buffer, const std::vector<Run>& runs) {
        if (runs.empty()) {
            instanceData.clear();
            return;
        }
        instanceData.resize(runs.back().offset + kBlockVec4s, glm::vec4(0.0f));
        glBindBuffer(GL_UNIFORM_BUFFER, buffer);
        glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(instanceData.size() * sizeof(glm::vec4)), instanceData.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_UNIFORM_BUFFER, 0);
        instanceData.clear();
    }

    // The instanced programs read their copies from binding 0.
    GlProgram& instanced(GlProgram& prog) {
        const GLuint block = glGetUniformBlockIndex(prog.handle(), "Instances");
        if (block != GL_INVALID_INDEX) glUniformBlockBinding(prog.handle(), block, 0);
        return prog;
    }
    template <typename Source>
    GlProgram& builtInstanced(std::optional<GlProgram>& program, const char* name, Source source) {
        const bool made = !program;
        GlProgram& prog = built(program, name, source);
        return made ? instanced(prog) : prog;
    }

    // Draws runs[begin, end) with the bound program; `winding`: set the face winding per run.
    void drawRuns(GLuint buffer, const std::vector<Run>& runs, size_t begin, size_t end, bool winding) {
        const GlMesh* bound = nullptr;
        int face = -1;  // not set yet; else whether the mirrored winding is
        for (size_t i = begin; i < end; ++i) {
            const Run& run = runs[i];
            const GlMesh& mesh = meshes.at(run.mesh);
            GLsizei count = mesh.indexCount;
            size_t first = 0;
            if (run.subMesh >= 0) {
                const SubMesh& sm = mesh.subMeshes[size_t(run.subMesh)];
                count = GLsizei(sm.indexCount);
                first = sm.firstIndex;
            }
            if (count <= 0) continue;
            if (bound != &mesh) glBindVertexArray(mesh.vao);
            bound = &mesh;
            // A mirroring model matrix turns the winding round.
            if (winding && face != int(run.mirrored)) glFrontFace(run.mirrored ? GL_CCW : GL_CW);
            face = int(run.mirrored);
            glBindBufferRange(GL_UNIFORM_BUFFER, 0, buffer, GLintptr(run.offset * sizeof(glm::vec4)),
                              GLsizeiptr(kBlockVec4s * sizeof(glm::vec4)));
            glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, (const void*)(first * sizeof(uint32_t)),
                                    run.count);
        }
        if (winding) glFrontFace(GL_CW);
    }

    // The opaque items' depth as the sun sees them, before the view's own drawing.
    void drawShadowMap(const ViewBatch& batch) {
        const ShadowParams& shadow = batch.params.shadow;
        makeShadowMap(shadow.mapSize);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Both sides: flat pieces (a deck plate, a roof) cast too.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        GlProgram& prog = builtInstanced(casterProgram, "shadow caster", GlShaders::shadowCaster);
        prog.use();
        glUniformMatrix4fv(prog.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(shadow.lightViewProj));
        // The map's clip space per metre along each of its axes (the sun's view is orthographic).
        const glm::mat4& m = shadow.lightViewProj;
        const glm::vec3 perMetre(glm::length(glm::vec3(m[0][0], m[1][0], m[2][0])),
                                 glm::length(glm::vec3(m[0][1], m[1][1], m[2][1])),
                                 glm::length(glm::vec3(m[0][2], m[1][2], m[2][2])));
        casterRects.clear();
        for (size_t i = 0; i < batch.firstTransparent; ++i) {
            const DrawItem& item = batch.items[i];
            if (!item.lit) continue;
            if (item.bounds.w < 0.0f) {
                casterRects.push_back({0, 0, 1, 1});
            } else {
                const glm::vec4 c = m * glm::vec4(glm::vec3(item.bounds), 1.0f);
                const glm::vec3 r = perMetre * item.bounds.w;
                // Outside the sun's box: it casts on nothing this map holds.
                if (std::abs(c.x) - r.x > 1.0f || std::abs(c.y) - r.y > 1.0f || c.z - r.z > 1.0f || c.z + r.z < -1.0f)
                    continue;
                casterRects.push_back({glm::vec2(c) * 0.5f + 0.5f - glm::vec2(r) * 0.5f,
                                       glm::vec2(c) * 0.5f + 0.5f + glm::vec2(r) * 0.5f});
            }
            pick(item, false);
        }
        // Depth alone: the order of the casters changes nothing.
        casterRuns.clear();
        makeRuns(true, casterRuns);
        uploadInstances(instanceBuffers[kCasterBuffer], casterRuns);
        drawRuns(instanceBuffers[kCasterBuffer], casterRuns, 0, casterRuns.size(), false);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindVertexArray(0);
    }

    void bindShadow(GlProgram& prog, const ShadowParams& shadow) {
        glActiveTexture(GL_TEXTURE0 + 3);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(prog.uniform("uShadowMap"), 3);
        glUniformMatrix4fv(prog.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(shadow.lightViewProj));
        glUniform2f(prog.uniform("uShadowTexel"), 1.0f / float(shadowSize), shadow.texelWorld);
    }

    // Behind everything: drawn at the far plane after the solids and the sea, so it is shaded only
    // where nothing else stands.
    void drawSky(const SkyParams& s, const ViewParams& p, const ViewFrame& f) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        GlProgram& sky = built(skyProgram, "sky", GlShaders::sky);
        sky.use();
        glUniformMatrix4fv(sky.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(glm::inverse(f.viewProj)));
        glUniform3fv(sky.uniform("uCameraPos"), 1, glm::value_ptr(f.cameraPos));
        glUniform3fv(sky.uniform("uTop"), 1, glm::value_ptr(s.top));
        glUniform3fv(sky.uniform("uHorizon"), 1, glm::value_ptr(s.horizon));
        const glm::vec3 sunDir = -f.lightDir;
        glUniform3fv(sky.uniform("uSunDir"), 1, glm::value_ptr(sunDir));
        glUniform3fv(sky.uniform("uSunColor"), 1, glm::value_ptr(p.light.color));
        glUniform1f(sky.uniform("uSunGlow"), s.sunGlow);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    void beginSolids() {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The world is left-handed: outward faces wind clockwise on screen (see MeshData.h).
        glFrontFace(GL_CW);
    }

    void setViewUniforms(GlProgram& prog, const ViewParams& p, const ViewFrame& f) {
        prog.use();
        glUniformMatrix4fv(prog.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
        glUniform3fv(prog.uniform("uCameraPos"), 1, glm::value_ptr(f.cameraPos));
        glUniform3fv(prog.uniform("uFogColor"), 1, glm::value_ptr(p.fog.color));
        glUniform2f(prog.uniform("uFogRange"), p.fog.start, p.fog.end);
        glUniform3fv(prog.uniform("uLightDir"), 1, glm::value_ptr(f.lightDir));
        glUniform3fv(prog.uniform("uLightColor"), 1, glm::value_ptr(p.light.color));
        glUniform3fv(prog.uniform("uAmbient"), 1, glm::value_ptr(p.light.ambient));
    }

    // The view's runs: the opaque items gathered by mesh, then the transparent ones in their order.
    void prepareItems(const ViewBatch& batch) {
        itemRuns.clear();
        for (size_t i = 0; i < batch.firstTransparent; ++i)
            if (!batch.items[i].shadowOnly) pick(batch.items[i], true);
        makeRuns(true, itemRuns);
        firstTransparentRun = itemRuns.size();
        for (size_t i = batch.firstTransparent; i < batch.items.size(); ++i)
            if (!batch.items[i].shadowOnly) pick(batch.items[i], true);
        makeRuns(false, itemRuns);
        uploadInstances(instanceBuffers[kItemBuffer], itemRuns);
    }

    // The view's runs from `begin` to `end`.
    void drawItems(const ViewBatch& batch, const ViewFrame& f, size_t begin, size_t end) {
        if (begin == end) return;
        GlProgram& prog = f.shadows ? builtInstanced(shadowedMeshProgram, "shadowed mesh", GlShaders::shadowedMesh)
                                    : builtInstanced(meshProgram, "mesh", GlShaders::mesh);
        setViewUniforms(prog, batch.params, f);
        if (f.shadows) bindShadow(prog, batch.params.shadow);
        drawRuns(instanceBuffers[kItemBuffer], itemRuns, begin, end, true);
    }

    // The high setting's sea; without detail or shadows, the plain sea.
    GlProgram& detailedSea(bool shadows, bool detail, int wakes, int shores) {
        if (!shadows && !detail) return built(seaProgram, "sea", GlShaders::sea);
        if (!detail) wakes = shores = 0;
        const int key = (shadows ? 20000 : 0) + (detail ? 10000 : 0) + wakes * 100 + shores;
        auto it = detailedSeas.find(key);
        if (it == detailedSeas.end()) {
            const GlShaderSource s = GlShaders::detailedSea(shadows, detail, wakes, shores);
            const std::string name =
                std::string(shadows ? "shadowed sea" : "sea") +
                (detail ? " with " + std::to_string(wakes) + " wakes and " + std::to_string(shores) + " shores" : "");
            it = detailedSeas.try_emplace(key, name.c_str(), header, s.vertex, s.fragment).first;
        }
        return it->second;
    }

    // Whether a sea tile (a box in the world) can lie in the shade of a caster of this view's
    // shadow map: in the sun's view, only what some caster covers can be in its shade.
    bool shadowReaches(const ShadowParams& shadow, const glm::vec3& lo, const glm::vec3& hi) const {
        glm::vec2 mapLo(1e9f), mapHi(-1e9f);
        for (int i = 0; i < 8; ++i) {
            const glm::vec4 c =
                shadow.lightViewProj * glm::vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1);
            const glm::vec2 m = glm::vec2(c) / c.w * 0.5f + 0.5f;
            mapLo = glm::min(mapLo, m);
            mapHi = glm::max(mapHi, m);
        }
        // The lookup is lifted off the surface by a few texels.
        const float margin = 4.0f / float(shadowSize);
        for (const glm::vec4& r : casterRects)
            if (mapLo.x <= r.z + margin && mapHi.x >= r.x - margin && mapLo.y <= r.w + margin &&
                mapHi.y >= r.y - margin)
                return true;
        return false;
    }

    // After the opaque items, so it is hidden where they stand in it. Each tile in view is drawn
    // with the plainest program that shows it as the fullest would: shadows only where a caster
    // can shade it, the detail only near the camera (its finer ripples) or where foam can reach.
    void drawSea(const SeaParams& s, const ViewParams& p, const ViewFrame& f) {
        const float halfExtent = s.extent * 0.5f;
        // Move the grid with the camera in whole finest cells so the waves do not crawl.
        const float cell = halfExtent * kSeaWarpLinear * 2.0f / float(kSeaCells);
        const glm::vec2 centre = glm::floor(glm::vec2(f.cameraPos.x, f.cameraPos.z) / cell) * cell;
        // The waves reach at most the sum of their heights (see Wave.glsl) above or below the level.
        const float amplitude = std::abs(s.waveHeight) * 2.01f + 0.5f;
        const std::vector<int> tiles = visibleSeaTiles(f.viewProj, centre, halfExtent, s.level, amplitude);

        const int wakes = f.foam ? s.wakeCount : 0, shores = f.foam ? s.shoreCount : 0;
        std::vector<std::array<glm::vec2, 4>> foamAreas;
        std::array<glm::vec4, SeaParams::kMaxWakes> wakePlace{}, wakeSize{};
        for (int i = 0; i < wakes; ++i) {
            const SeaParams::Wake& w = s.wakes[size_t(i)];
            wakePlace[size_t(i)] = {w.position, w.forward};
            wakeSize[size_t(i)] = {w.strength, w.length, w.beam, w.rest};
            foamAreas.push_back(wakeOutline(w));
        }
        std::array<glm::vec4, SeaParams::kMaxShores> shorePlace{}, shoreSize{};
        for (int i = 0; i < shores; ++i) {
            const SeaParams::Shore& w = s.shores[size_t(i)];
            shorePlace[size_t(i)] = {w.position, w.forward};
            shoreSize[size_t(i)] = {w.size * 0.5f, w.width, w.strength};
            foamAreas.push_back(shoreOutline(w));
        }
        enum { kShadows = 1, kDetail = 2 };
        std::array<std::vector<int>, 4> byNeeds;
        const glm::vec2 eye(f.cameraPos.x, f.cameraPos.z);
        for (const int tile : tiles) {
            const glm::vec4 box = seaTileBox(tile, centre, halfExtent);
            int needs = 0;
            if (f.shadows &&
                shadowReaches(p.shadow, {box.x, s.level - amplitude, box.y}, {box.z, s.level + amplitude, box.w}))
                needs |= kShadows;
            if (f.foam) {
                const glm::vec2 nearest = glm::clamp(eye, glm::vec2(box.x, box.y), glm::vec2(box.z, box.w));
                if (glm::distance(eye, nearest) < kFineRippleDistance) needs |= kDetail;
                for (size_t i = 0; i < foamAreas.size() && !(needs & kDetail); ++i)
                    if (overlaps(foamAreas[i], box)) needs |= kDetail;
            }
            byNeeds[size_t(needs)].push_back(tile);
        }

        // Seen from below the water the grid faces away: both sides then. From above every crest,
        // a face turned away lies behind the water in front of it, and culled it costs no setup.
        if (f.cameraPos.y <= s.level + amplitude) glDisable(GL_CULL_FACE);
        if (!sea.vao) {
            const GlSeaGrid::SeaGrid grid = seaVertices.get();
            sea = uploadGlMesh(grid.vertices, grid.indices);
        }
        glBindVertexArray(sea.vao);
        for (int needs = 0; needs < 4; ++needs) {
            const std::vector<int>& group = byNeeds[size_t(needs)];
            if (group.empty()) continue;
            const bool detail = needs & kDetail;
            GlProgram& prog = detailedSea(needs & kShadows, detail, wakes, shores);
            setViewUniforms(prog, p, f);
            if (needs & kShadows) bindShadow(prog, p.shadow);
            if (detail && wakes > 0) {
                glUniform4fv(prog.uniform("uWakePlace"), wakes, glm::value_ptr(wakePlace[0]));
                glUniform4fv(prog.uniform("uWakeSize"), wakes, glm::value_ptr(wakeSize[0]));
            }
            if (detail && shores > 0) {
                glUniform4fv(prog.uniform("uShorePlace"), shores, glm::value_ptr(shorePlace[0]));
                glUniform4fv(prog.uniform("uShoreSize"), shores, glm::value_ptr(shoreSize[0]));
            }
            glUniform2fv(prog.uniform("uCentre"), 1, glm::value_ptr(centre));
            glUniform1f(prog.uniform("uHalfExtent"), halfExtent);
            glUniform1f(prog.uniform("uLevel"), s.level);
            glUniform1f(prog.uniform("uTime"), s.time);
            glUniform1f(prog.uniform("uWaveHeight"), s.waveHeight);
            glUniform1f(prog.uniform("uWaveLength"), s.waveLength);
            glUniform3fv(prog.uniform("uDeep"), 1, glm::value_ptr(s.deepColor));
            glUniform3fv(prog.uniform("uShallow"), 1, glm::value_ptr(s.shallowColor));
            glUniform3fv(prog.uniform("uSkyTop"), 1, glm::value_ptr(f.skyTop));
            glUniform3fv(prog.uniform("uSkyHorizon"), 1, glm::value_ptr(f.skyHorizon));
            // Neighbouring tiles in one draw.
            for (size_t i = 0; i < group.size();) {
                size_t j = i + 1;
                while (j < group.size() && group[j] == group[j - 1] + 1) ++j;
                glDrawElements(GL_TRIANGLES, GLsizei(j - i) * kSeaTileIndices, GL_UNSIGNED_INT,
                               (const void*)(size_t(group[i]) * kSeaTileIndices * sizeof(uint32_t)));
                i = j;
            }
        }
        glEnable(GL_CULL_FACE);
    }

    // Blended over everything else, without writing depth.
    void drawTransparent(const ViewBatch& batch, const ViewFrame& f) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        drawItems(batch, f, firstTransparentRun, itemRuns.size());
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // High quality on the window: a light vignette, a cast from the sun's color and the sky's grade
    // (its tint and a lowered black for contrast), blended as (view - black) * color.
    void drawGrade(const ViewParams& p) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_SRC_COLOR, GL_ZERO, GL_ONE);
        GlProgram& prog = built(gradeProgram, "grade", GlShaders::grade);
        prog.use();
        const float brightest = std::max({p.light.color.r, p.light.color.g, p.light.color.b, 1e-3f});
        const glm::vec3 sun = glm::mix(glm::vec3(1.0f), glm::clamp(p.light.color / brightest, 0.0f, 1.0f), 0.12f);
        const glm::vec3 tint = glm::clamp(sun * p.grade.tint, 0.0f, 1.0f);
        glUniform3fv(prog.uniform("uTint"), 1, glm::value_ptr(tint));
        glUniform1f(prog.uniform("uVignette"), 0.22f);
        glUniform1f(prog.uniform("uBlack"), std::clamp(p.grade.contrast, 0.0f, 0.5f));
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBlendEquation(GL_FUNC_ADD);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    // Leaves GL as the UI expects it and resolves a target's samples into the texture the UI shows.
    void endView(const GlTarget* target) {
        glBindVertexArray(0);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glFrontFace(GL_CCW);
        if (target) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target->msaaFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->resolveFbo);
            glBlitFramebuffer(0, 0, target->width, target->height, 0, 0, target->width, target->height,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

GlViewPasses::GlViewPasses(std::string header, const std::unordered_map<uint32_t, GlMesh>& meshes)
    : impl_(std::make_unique<Impl>(std::move(header), meshes)) {}

GlViewPasses::~GlViewPasses() = default;

void GlViewPasses::draw(const ViewBatch& batch, const GlTarget* target, uint32_t windowFbo) {
    Impl& g = *impl_;
    const Impl::ViewFrame frame = Impl::viewFrame(batch);
    if (frame.shadows) g.drawShadowMap(batch);
    g.prepareItems(batch);
    g.beginView(batch, target, windowFbo);
    g.beginSolids();
    g.drawItems(batch, frame, 0, g.firstTransparentRun);
    if (batch.sea) g.drawSea(*batch.sea, batch.params, frame);
    if (batch.sky) g.drawSky(*batch.sky, batch.params, frame);
    if (g.firstTransparentRun < g.itemRuns.size()) g.drawTransparent(batch, frame);
    if (batch.params.quality == RenderQuality::High && !target && batch.params.clear == ClearFlags::ColorAndDepth)
        g.drawGrade(batch.params);
    g.endView(target);
}

}  // namespace skipper
