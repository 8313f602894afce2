#pragma once
// The OpenGL ES 3.0 backend (desktop GL 3.3 core where ES is not to be had). Needs the context
// current on this thread when made, used and destroyed: destroy it before the window.
#include <memory>

#include "engine/render/RenderDevice.h"

namespace skipper {

class GlRenderDevice final : public RenderDevice {
public:
    // Throws std::runtime_error when there is no current context or it is too old. The shaders
    // are built when a view first needs them; one that does not build throws from that view.
    GlRenderDevice();
    ~GlRenderDevice() override;

    const char* backendName() const override;
    bool isGles() const;
    // "#version 300 es" or "#version 330 core", for other code compiling shaders on this context.
    const char* glslVersion() const;
    bool fullScaleIsCopied() const override;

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
    int maxTargetSize() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace skipper
