#pragma once
// The headless backend: keeps the same resources as the GL one and records what would be drawn,
// for tests and --headless runs. It draws nothing, so read pixels hold the last clear color.
#include <map>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace skipper {

class NullRenderDevice final : public RenderDevice {
public:
    struct RecordedView {
        ViewParams params;
        glm::ivec2 targetSize{0};
        glm::ivec4 pixelViewport{0};
        std::vector<DrawItem> items;  // in drawing order
        bool sky = false;
        bool sea = false;
        SeaParams seaParams;  // as given, when `sea`
    };
    struct RecordedFrame {
        glm::ivec2 drawableSize{0};
        std::vector<RecordedView> views;
    };

    NullRenderDevice() = default;
    ~NullRenderDevice() override;

    const char* backendName() const override { return "null"; }

    // The last finished frame (empty before the first).
    const RecordedFrame& lastFrame() const { return last_; }
    // Every render target ever created, in order, released ones too.
    const std::vector<RenderTargetInfo>& targetsCreated() const { return targetsCreated_; }
    size_t meshesUploaded() const { return meshesUploaded_; }
    size_t texturesUploaded() const { return texturesUploaded_; }
    // Stands for a window whose full scale goes through a copy (see RenderDevice).
    void setFullScaleCopied(bool copied) { fullScaleCopied_ = copied; }
    bool fullScaleIsCopied() const override { return fullScaleCopied_; }

protected:
    void createMesh(uint32_t id, const MeshData& mesh) override;
    void destroyMesh(uint32_t id) override;
    uint32_t createTexture(const Image& image) override;
    void destroyTexture(uint32_t id) override;
    void createTarget(uint32_t id, int width, int height) override;
    void destroyTarget(uint32_t id) override;
    RenderTargetInfo queryTarget(uint32_t id) const override;
    uint32_t nativeTargetTexture(uint32_t id) const override;
    void frameStarted() override;
    void renderView(const ViewBatch& batch) override;
    void frameFinished() override;
    std::vector<uint8_t> readTarget(uint32_t target, int width, int height) override;

private:
    struct Target {
        RenderTargetInfo info;
        uint32_t texture = 0;
    };
    std::map<uint32_t, Target> targets_;
    bool fullScaleCopied_ = false;
    std::map<uint32_t, glm::vec4> lastClear_;  // by target id, 0 for the window
    RecordedFrame current_;
    RecordedFrame last_;
    std::vector<RenderTargetInfo> targetsCreated_;
    size_t meshesUploaded_ = 0;
    size_t texturesUploaded_ = 0;
    uint32_t nextTexture_ = 1;
};

}  // namespace skipper
