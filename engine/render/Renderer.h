#pragma once
// The renderer service: draws the cameras of the loaded scenes through the current RenderDevice at
// the frame's render step. Cameras that draw into render targets go first (so the canvas shows
// this frame's picture), then the screen's, each group by depth; a camera's rectangle is cleared,
// the sky drawn, the sea and the mesh renderers in its view.
//
// Headless it draws through a NullRenderDevice, which records what would be drawn; the window
// platform installs the GL device. A process-wide singleton that joins the frame on first use (a
// renderable does that when it is enabled), so neither tests nor the runtime wire it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/render/MeshVisibility.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderables.h"
#include "engine/render/SprayDrops.h"
#include "engine/render/UiTextureCache.h"

namespace skipper {

class Camera;
class Light;
class SeaSurface;
class ShoreFoam;
class Sky;
class Spray;
class Wake;
class Mesh;
class MeshRenderer;
class NullRenderDevice;
class RenderDevice;
class RenderTarget;
struct CanvasDrawItem;
struct GuiDrawCommand;
struct Picture;
struct Texture;

class Renderer final : public Subsystem {
public:
    std::string_view place() const override { return "renderer"; }
    static Renderer& instance();

    RenderDevice& device();
    // The recording device when no other is installed (headless); null otherwise.
    NullRenderDevice* nullDevice();
    // Puts a device in place and hands back the one there was (null: a fresh NullRenderDevice).
    // Meshes and render targets are made again on the new device as they are used.
    std::unique_ptr<RenderDevice> setDevice(std::unique_ptr<RenderDevice> device);
    // Changes with every device put in place, so resources know when they must be made again.
    uint64_t deviceGeneration() const { return generation_; }

    // Off: the frame's render step draws nothing (a headless run, whose device shows nothing and
    // whose screenshots hold no picture). On by default, so tests see what the null device records.
    void setDrawing(bool on);
    bool drawing() const { return drawing_; }

    // Draws every camera now. Throws what the device throws.
    void drawFrame();
    // The frame's render step: drawFrame, with a fault logged (once) instead of thrown.
    void render() override;

    // Called after the cameras are drawn, with the frame still open on the device (profiling uses
    // it to wait for the GPU).
    void setAfterDraw(std::function<void()> hook) { afterDraw_ = std::move(hook); }
    // Seconds the last drawFrame took, hook included.
    double lastDrawSeconds() const { return lastDrawSeconds_; }
    // Cameras drawn and renderers culled (outside every view) in the last frame.
    int lastCameraCount() const { return lastCameras_; }
    int lastCulledCount() const { return lastCulled_; }

    // Fills in the device textures that show the UI's pictures and textures (see UiTextureCache),
    // just before the UI is painted.
    void resolveUiTextures(std::vector<CanvasDrawItem>& canvas, std::vector<GuiDrawCommand>& gui);
    // The device texture that shows one UI texture or picture, or 0 for none; `flipped`: its rows
    // start at the bottom (a render target's).
    uint32_t textureFor(const Texture& texture, bool* flipped = nullptr);
    uint32_t textureFor(const Picture& picture);

    // Low draws the plain picture (the default); high adds sun shadows on the screen's cameras, the
    // foam of wakes and shores, finer ripples, spray and the sky's grade. Takes effect from the
    // next frame.
    void setQuality(RenderQuality quality) { quality_ = quality; }
    RenderQuality quality() const { return quality_; }
    // The screen's cameras drawn at this fraction of the window's pixels (a side) and scaled up to
    // it, under the UI at full size: the usual way to hold a frame rate on a big screen. 1 (the
    // default) draws them straight into the window. Takes effect from the next frame; throws
    // std::invalid_argument outside RenderDevice::kMinWindowScale..1.
    void setRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    // Whether far meshes are drawn as their coarser copies (Mesh::farDeviceMesh); on unless a
    // bench weighs them.
    void setFarCopies(bool on) { farCopies_ = on; }
    // How far from a camera shadows are drawn, in metres.
    static constexpr float kShadowDistance = 100.0f;
    static constexpr int kShadowMapSize = 1024;
    // How far from a screen camera detail materials are drawn on high (Material::detail), in metres:
    // past it they are a few pixels that would only flicker.
    static constexpr float kDetailDistance = 120.0f;

    // Every renderable joins while enabled on an active object (from its onEnable, leaving from
    // its onDisable and its destructor), so a frame finds what it draws without looking through
    // the scene. Of the sky, the sea and the light the first in scene order counts.
    void add(Camera* camera);
    void remove(Camera* camera);
    void add(MeshRenderer* renderer);
    void remove(MeshRenderer* renderer);
    void add(Sky* sky);
    void remove(Sky* sky);
    void add(SeaSurface* sea);
    void remove(SeaSurface* sea);
    void add(Light* light);
    void remove(Light* light);
    void add(Wake* wake);
    void remove(Wake* wake);
    void add(ShoreFoam* shore);
    void remove(ShoreFoam* shore);
    void add(Spray* spray);
    void remove(Spray* spray);
    const std::vector<Camera*>& cameras() const { return cameras_; }

private:
    friend class Engine;  // Engine::joined makes the one instance
    Renderer();
    struct Surroundings {
        const Sky* sky;
        const SeaSurface* sea;
        const Light* light;
        // High only: what puts foam on the sea or spray in the air.
        std::vector<const Wake*> wakes;
        std::vector<const ShoreFoam*> shores;
        std::vector<const Spray*> sprays;
    };
    void drawCamera(Camera& camera, uint32_t target, glm::ivec2 targetSize, const Surroundings& around);

    std::unique_ptr<RenderDevice> device_;
    NullRenderDevice* null_ = nullptr;
    uint64_t generation_ = 1;
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;  // in the order they joined; null where one left
    std::unordered_map<MeshRenderer*, size_t> rendererSlots_;
    size_t rendererHoles_ = 0;
    Renderables<Sky> skies_;
    Renderables<SeaSurface> seas_;
    Renderables<Light> lights_;
    Renderables<Wake> wakes_;
    Renderables<ShoreFoam> shores_;
    Renderables<Spray> sprays_;
    UiTextureCache uiTextures_;
    MeshVisibility meshes_;
    SprayDrops sprayDrops_;
    std::unordered_set<std::string> drawFaults_;
    std::function<void()> afterDraw_;
    double lastDrawSeconds_ = 0;
    int lastCameras_ = 0;
    int lastCulled_ = 0;
    RenderQuality quality_ = RenderQuality::Low;
    float renderScale_ = 1.0f;
    bool farCopies_ = true;
    bool drawing_ = true;
};

}  // namespace skipper
