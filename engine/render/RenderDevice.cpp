/*
 * Checks the callers' requests, keeps the records behind the ids and turns each view's draws into
 * one batch for the backend. Between beginView and endView nothing is drawn: items, sky and sea
 * collect in members, and endView sorts them, works out the viewport in pixels and calls
 * renderView. inFrame_ and inView_ hold the order of calls. Counts gather in current_ and reach
 * stats() through last_ once endFrame has run. Arguments and order are checked before state
 * changes, so a refused call leaves the device as it was.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace skipper {

namespace {

std::string call(const char* name) { return std::string("RenderDevice::") + name; }

bool finiteMatrix(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

}  // namespace

// Frees nothing itself: by now the backend's part of the object is gone and its destroy functions
// cannot be called, so the backend's own destructor has to run releaseAll().
RenderDevice::~RenderDevice() = default;

uint32_t RenderDevice::uploadMesh(const MeshData& mesh) {
    mesh.validate();
    MeshRecord record;
    // Kept so that draw() can check a sub-mesh index and endView() can count triangles without the
    // mesh data.
    for (size_t s = 0; s < mesh.subMeshCount(); ++s) record.subMeshes.push_back(mesh.subMesh(s));
    record.triangles = static_cast<uint32_t>(mesh.triangleCount());
    // The counter moves on and the record is stored only after createMesh returns, so a backend
    // that throws uses up no id and leaves no record.
    const uint32_t id = nextMesh_;
    createMesh(id, mesh);
    ++nextMesh_;
    meshes_.emplace(id, std::move(record));
    return id;
}

void RenderDevice::releaseMesh(uint32_t mesh) {
    // Called for its throw on an unknown id, before the backend is asked to destroy anything.
    meshRecord(mesh, "releaseMesh");
    destroyMesh(mesh);
    meshes_.erase(mesh);
}

bool RenderDevice::hasMesh(uint32_t mesh) const { return meshes_.count(mesh) != 0; }

const RenderDevice::MeshRecord& RenderDevice::meshRecord(uint32_t id, const char* name) const {
    const auto it = meshes_.find(id);
    if (it == meshes_.end())
        throw std::invalid_argument(call(name) + ": no mesh with id " + std::to_string(id) +
                                    (id == 0 ? " (0 is never a mesh)" : " (never uploaded, or released)"));
    return it->second;
}

uint32_t RenderDevice::uploadTexture(const Image& image) {
    image.validate();
    if (image.empty()) throw std::invalid_argument(call("uploadTexture") + ": the image has no pixels");
    // Unlike mesh and target ids, this one is chosen by the backend; the set only remembers which
    // are alive.
    const uint32_t id = createTexture(image);
    textures_.insert(id);
    return id;
}

void RenderDevice::releaseTexture(uint32_t texture) {
    if (!textures_.count(texture))
        throw std::invalid_argument(call("releaseTexture") + ": no texture with id " + std::to_string(texture));
    destroyTexture(texture);
    textures_.erase(texture);
}

uint32_t RenderDevice::createRenderTarget(int width, int height) {
    const int limit = maxTargetSize();
    if (width <= 0 || height <= 0 || width > limit || height > limit)
        throw std::invalid_argument(call("createRenderTarget") + ": size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is outside 1.." + std::to_string(limit) + " on the " +
                                    backendName() + " backend");
    // Target ids count up from 1, which leaves 0 free to mean the window.
    const uint32_t id = nextTarget_;
    createTarget(id, width, height);
    ++nextTarget_;
    targets_.emplace(id, glm::ivec2(width, height));
    return id;
}

void RenderDevice::releaseRenderTarget(uint32_t target) {
    targetSize(target, "releaseRenderTarget");
    // The open view is not drawn until endView, which looks up the target again, so the target has
    // to live until then.
    if (inView_ && view_.target == target)
        throw std::logic_error(call("releaseRenderTarget") + ": target " + std::to_string(target) +
                               " is being drawn into by the open view");
    destroyTarget(target);
    targets_.erase(target);
}

// Gives the size that a view's fractions are applied to, for the window the scaled windowView_,
// and doubles as the check that an id exists. `name` is the public call to put in the message.
glm::ivec2 RenderDevice::targetSize(uint32_t target, const char* name) const {
    if (target == 0) {
        if (drawable_.x <= 0)
            throw std::logic_error(call(name) + ": the window's size is not known before the first beginFrame");
        return windowView_;
    }
    const auto it = targets_.find(target);
    if (it == targets_.end())
        throw std::invalid_argument(call(name) + ": no render target with id " + std::to_string(target));
    return it->second;
}

RenderTargetInfo RenderDevice::renderTargetInfo(uint32_t target) const {
    if (target == 0) throw std::invalid_argument(call("renderTargetInfo") + ": 0 is the window, not a render target");
    targetSize(target, "renderTargetInfo");
    return queryTarget(target);
}

uint32_t RenderDevice::targetTexture(uint32_t target) const {
    if (target == 0) throw std::invalid_argument(call("targetTexture") + ": 0 is the window, not a render target");
    targetSize(target, "targetTexture");
    return nativeTargetTexture(target);
}

void RenderDevice::setWindowScale(float scale) {
    // Asked as "not inside the range" so that NaN, which fails both comparisons, is refused too.
    if (!(scale >= kMinWindowScale && scale <= 1.0f))
        throw std::invalid_argument(call("setWindowScale") + ": scale " + std::to_string(scale) + " is outside " +
                                    std::to_string(kMinWindowScale) + "..1");
    windowScale_ = scale;
}

void RenderDevice::beginFrame(int drawableWidth, int drawableHeight) {
    if (inFrame_) throw std::logic_error(call("beginFrame") + ": the previous frame was not ended");
    if (drawableWidth <= 0 || drawableHeight <= 0)
        throw std::invalid_argument(call("beginFrame") + ": drawable size " + std::to_string(drawableWidth) + "x" +
                                    std::to_string(drawableHeight) + " is not positive");
    drawable_ = {drawableWidth, drawableHeight};
    windowView_ = drawable_;
    // A 1000x501 drawable at scale 0.75 gives 750x376. The floor of 1 matters for tiny windows: 1
    // pixel at 0.25 would round to 0.
    if (windowScale_ < 1.0f)
        windowView_ = glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(drawable_) * windowScale_)));
    inFrame_ = true;
    current_ = RenderStats{};
    frameStarted();
}

void RenderDevice::beginView(const ViewParams& params) {
    if (!inFrame_) throw std::logic_error(call("beginView") + ": called outside beginFrame/endFrame");
    if (inView_) throw std::logic_error(call("beginView") + ": the previous view was not ended");
    // Only the check is wanted here; endView fetches the size when it needs it.
    targetSize(params.target, "beginView");
    if (!finiteMatrix(params.view) || !finiteMatrix(params.projection))
        throw std::invalid_argument(call("beginView") + ": the view or projection matrix is not finite");
    const glm::vec4& v = params.viewport;
    if (!(v.z > 0.0f && v.w > 0.0f) || !std::isfinite(v.x) || !std::isfinite(v.y))
        throw std::invalid_argument(call("beginView") + ": viewport width and height must be positive");
    view_ = params;
    // endView leaves the last view's items, sky and sea in place, so without this they would be
    // drawn again in the new view.
    queue_.clear();
    sky_.reset();
    sea_.reset();
    inView_ = true;
}

void RenderDevice::draw(const DrawItem& item) {
    if (!inView_) throw std::logic_error(call("draw") + ": called outside beginView/endView");
    const MeshRecord& mesh = meshRecord(item.mesh, "draw");
    // -1 asks for the whole mesh, so a mesh of 2 sub-meshes takes -1, 0 and 1. The cast keeps the
    // comparison signed: against an unsigned size, -1 would become a huge number and be refused.
    if (item.subMesh < -1 || item.subMesh >= int(mesh.subMeshes.size()))
        throw std::invalid_argument(call("draw") + ": mesh " + std::to_string(item.mesh) + " has " +
                                    std::to_string(mesh.subMeshes.size()) + " sub-mesh(es), asked for " +
                                    std::to_string(item.subMesh));
    if (!finiteMatrix(item.model))
        throw std::invalid_argument(call("draw") + ": the model matrix of mesh " + std::to_string(item.mesh) +
                                    " is not finite");
    queue_.add(item);
}

void RenderDevice::drawSky(const SkyParams& sky) {
    if (!inView_) throw std::logic_error(call("drawSky") + ": called outside beginView/endView");
    // Held until endView; a second call in the same view replaces the first. drawSea works the
    // same way.
    sky_ = sky;
}

void RenderDevice::drawSea(const SeaParams& sea) {
    if (!inView_) throw std::logic_error(call("drawSea") + ": called outside beginView/endView");
    if (!(sea.extent > 0.0f) || !(sea.waveLength > 0.0f) || !std::isfinite(sea.time))
        throw std::invalid_argument(call("drawSea") + ": extent and wave length must be positive, time finite");
    // The count says how much of the fixed array is in use, so it cannot pass the array's size;
    // the same goes for the shores.
    if (sea.wakeCount < 0 || sea.wakeCount > SeaParams::kMaxWakes)
        throw std::invalid_argument(call("drawSea") + ": wake count " + std::to_string(sea.wakeCount) +
                                    " is outside 0.." + std::to_string(SeaParams::kMaxWakes));
    if (sea.shoreCount < 0 || sea.shoreCount > SeaParams::kMaxShores)
        throw std::invalid_argument(call("drawSea") + ": shore count " + std::to_string(sea.shoreCount) +
                                    " is outside 0.." + std::to_string(SeaParams::kMaxShores));
    sea_ = sea;
}

void RenderDevice::endView() {
    if (!inView_) throw std::logic_error(call("endView") + ": no view is open");
    // Closed before the work below, so the view counts as ended even if the backend throws.
    inView_ = false;
    // Has to come before the batch is made, which takes the item list and firstTransparent from
    // the sorted queue.
    queue_.sort(view_.view);

    const glm::ivec2 size = targetSize(view_.target, "endView");
    // Fractions to whole pixels, clamped to the target.
    const glm::vec4& v = view_.viewport;
    // Both edges are rounded, not the width, so views side by side meet without a gap or overlap:
    // on 101 pixels, halves become 0..51 and 51..101.
    const int x0 = std::clamp(int(std::lround(v.x * float(size.x))), 0, size.x);
    const int y0 = std::clamp(int(std::lround(v.y * float(size.y))), 0, size.y);
    const int x1 = std::clamp(int(std::lround((v.x + v.z) * float(size.x))), 0, size.x);
    const int y1 = std::clamp(int(std::lround((v.y + v.w) * float(size.y))), 0, size.y);
    // Refers to members of this object, so a backend must not keep the batch after renderView
    // returns.
    const ViewBatch batch{view_,
                          size,
                          glm::ivec4(x0, y0, x1 - x0, y1 - y0),
                          queue_.items(),
                          queue_.firstTransparent(),
                          sky_ ? &*sky_ : nullptr,
                          sea_ ? &*sea_ : nullptr};
    ++current_.views;
    current_.skyDraws += sky_ ? 1 : 0;
    current_.seaDraws += sea_ ? 1 : 0;
    // Counted here and not in the backend, so a view whose viewport comes to zero pixels adds to
    // the counts although it is not rendered.
    for (const DrawItem& item : queue_.items()) {
        // A mesh has to stay uploaded from draw() to endView(); at() throws std::out_of_range for
        // one released in between.
        const MeshRecord& mesh = meshes_.at(item.mesh);
        ++current_.drawCalls;
        current_.triangles += item.subMesh < 0 ? mesh.triangles : mesh.subMeshes[size_t(item.subMesh)].indexCount / 3;
    }
    if (batch.pixelViewport.z > 0 && batch.pixelViewport.w > 0) renderView(batch);
}

void RenderDevice::endFrame() {
    if (!inFrame_) throw std::logic_error(call("endFrame") + ": no frame is open");
    if (inView_) throw std::logic_error(call("endFrame") + ": a view is still open");
    frameFinished();
    inFrame_ = false;
    // beginFrame reset current_, so the running frame number is carried over from last_.
    current_.frame = last_.frame + 1;
    last_ = current_;
}

Image RenderDevice::readPixels(uint32_t target) {
    if (inView_) throw std::logic_error(call("readPixels") + ": a view is still open");
    glm::ivec2 size = targetSize(target, "readPixels");
    if (target == 0) size = drawable_;  // the window as shown, whatever its views were drawn at
    std::vector<uint8_t> rows = readTarget(target, size.x, size.y);
    const size_t stride = size_t(size.x) * 4;
    // The flip below trusts this size; a shorter buffer would be read past its end.
    if (rows.size() != stride * size_t(size.y))
        throw std::runtime_error(call("readPixels") + ": the " + backendName() + " backend returned " +
                                 std::to_string(rows.size()) + " bytes for " + std::to_string(size.x) + "x" +
                                 std::to_string(size.y));
    Image image;
    image.width = size.x;
    image.height = size.y;
    image.channels = 4;
    image.pixels.resize(rows.size());
    // GL's first row is the bottom one; pictures start at the top.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&rows[stride * size_t(size.y - 1 - y)], stride, &image.pixels[stride * size_t(y)]);
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

RenderStats RenderDevice::stats() const {
    RenderStats s = last_;
    s.meshes = meshes_.size();
    s.textures = textures_.size();
    s.renderTargets = targets_.size();
    return s;
}

void RenderDevice::releaseAll() {
    for (const auto& [id, record] : meshes_) destroyMesh(id);
    // Emptied after its resources are destroyed, as are the two below, so a second call finds
    // nothing to free twice.
    meshes_.clear();
    for (uint32_t id : textures_) destroyTexture(id);
    textures_.clear();
    for (const auto& [id, size] : targets_) destroyTarget(id);
    targets_.clear();
}

}  // namespace skipper
