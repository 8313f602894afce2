/*
 * Keeps the books of a render device without drawing. Uploads are counted, targets get a fixed
 * description, and each view is copied into current_ between frameStarted and frameFinished.
 * Finishing makes that frame the one lastFrame() returns. Reading pixels answers from the clear
 * colors noted by renderView.
 */
#include "engine/render/NullRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace skipper {

// Must run here: once the base destructor runs, virtual calls no longer reach this class and its
// maps are gone.
NullRenderDevice::~NullRenderDevice() { releaseAll(); }

void NullRenderDevice::createMesh(uint32_t, const MeshData&) { ++meshesUploaded_; }

void NullRenderDevice::destroyMesh(uint32_t) {}

uint32_t NullRenderDevice::createTexture(const Image&) {
    ++texturesUploaded_;
    // Plain textures and target textures draw from this one counter, which starts at 1, so they do
    // not share ids and 0 is not given out first.
    return nextTexture_++;
}

void NullRenderDevice::destroyTexture(uint32_t) {}

void NullRenderDevice::createTarget(uint32_t id, int width, int height) {
    Target t;
    t.info.id = id;
    t.info.width = width;
    t.info.height = height;
    t.info.colorFormat = ColorFormat::Rgb565;
    t.info.redBits = 5;
    t.info.greenBits = 6;
    t.info.blueBits = 5;
    t.info.depthBits = 16;
    t.info.samples = 2;
    // Its texture has an id of its own, like any texture.
    t.texture = nextTexture_++;
    targets_[id] = t;
    // This copy stays when destroyTarget erases the target.
    targetsCreated_.push_back(t.info);
}

void NullRenderDevice::destroyTarget(uint32_t id) {
    targets_.erase(id);
    // Without this, a new target under the same id would read back the old color.
    lastClear_.erase(id);
}

// An unknown id throws std::out_of_range.
RenderTargetInfo NullRenderDevice::queryTarget(uint32_t id) const { return targets_.at(id).info; }

uint32_t NullRenderDevice::nativeTargetTexture(uint32_t id) const { return targets_.at(id).texture; }

void NullRenderDevice::frameStarted() {
    current_.views.clear();  // keeps its room: a frame like the last allocates nothing for its views
    current_.drawableSize = drawableSize();
}

void NullRenderDevice::renderView(const ViewBatch& batch) {
    RecordedView view;
    view.params = batch.params;
    view.targetSize = batch.targetSize;
    view.pixelViewport = batch.pixelViewport;
    view.items = batch.items;
    view.sky = batch.sky != nullptr;
    view.sea = batch.sea != nullptr;
    // Copied by value, so the record does not depend on the batch's pointer later.
    if (batch.sea) view.seaParams = *batch.sea;
    current_.views.push_back(std::move(view));
    // Only a clear of both color and depth is noted; after other views the earlier color stands.
    if (batch.params.clear == ClearFlags::ColorAndDepth) lastClear_[batch.params.target] = batch.params.clearColor;
}

// The older frame becomes the next one's storage, and frameStarted empties it.
void NullRenderDevice::frameFinished() { std::swap(last_, current_); }

std::vector<uint8_t> NullRenderDevice::readTarget(uint32_t target, int width, int height) {
    const auto it = lastClear_.find(target);
    // A target with no noted clear reads as opaque black.
    const glm::vec4 color = it == lastClear_.end() ? glm::vec4(0.0f, 0.0f, 0.0f, 1.0f) : it->second;
    uint8_t rgba[4];
    // Clamped before the cast so that out-of-range colors do not wrap; 0.5 becomes 127.5 and
    // rounds to 128.
    for (int c = 0; c < 4; ++c) rgba[c] = static_cast<uint8_t>(std::lround(std::clamp(color[c], 0.0f, 1.0f) * 255.0f));
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) std::copy_n(rgba, 4, &pixels[i]);
    return pixels;
}

}  // namespace skipper
