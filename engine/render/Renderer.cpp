/*
 * Turns the registered cameras and renderables into one device frame. render() calls drawFrame()
 * and catches what it throws; drawFrame() sorts the cameras and gathers what they share, and
 * drawCamera() opens a view for one camera and draws sky, sea, meshes and spray into it, in that
 * order. Views nest inside the frame on the device, so the error paths close whatever is still
 * open before going on. generation_ rises with each device put in place and is handed to the mesh
 * and spray drawing along with the device.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SeaSurface.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/ShoreFoam.h"
#include "engine/render/Sky.h"
#include "engine/render/Spray.h"
#include "engine/render/Wake.h"
#include "engine/render/WaterParams.h"
#include "engine/ui/Gui.h"

namespace skipper {

namespace {
glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
glm::vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

bool drawable(const Behaviour& b) { return b.isActiveAndEnabled() && !b.owner().destroyPending(); }

// Logs a fault of one camera or renderer once, not every frame.
void reportOnce(const Component& drawn, const std::string& what) {
    // Kept for the life of the process and compared as whole lines, so the same component is
    // logged again if its message changes.
    static std::vector<std::string> said;
    std::string line = drawn.describe() + ": " + what;
    if (std::find(said.begin(), said.end(), line) != said.end()) return;
    said.push_back(line);
    Log::error(line);
}
}  // namespace

Renderer& Renderer::instance() { return Engine::joined<Renderer>(); }

Renderer::Renderer() { setDevice(nullptr); }

RenderDevice& Renderer::device() { return *device_; }
NullRenderDevice* Renderer::nullDevice() { return null_; }

// The caller owns the returned device and decides when it dies. The constructor comes through here
// too: it gets null back, and generation_ goes from 1 to 2, so the 0 of a released render target
// never matches a real generation.
std::unique_ptr<RenderDevice> Renderer::setDevice(std::unique_ptr<RenderDevice> device) {
    if (!device) {
        auto n = std::make_unique<NullRenderDevice>();
        null_ = n.get();
        device = std::move(n);
    } else {
        null_ = dynamic_cast<NullRenderDevice*>(device.get());
    }
    std::swap(device, device_);
    ++generation_;
    // These ids belong to the device just swapped out. Render targets need no such call, since
    // they compare generations when used.
    uiTextures_.clear();
    return device;
}

void Renderer::add(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void Renderer::remove(Camera* c) { std::erase(cameras_, c); }
void Renderer::add(MeshRenderer* r) {
    // The size before the push is the index the new entry will get. A second add of the same
    // renderer fails to emplace and leaves both containers as they were.
    if (!rendererSlots_.emplace(r, renderers_.size()).second) return;
    renderers_.push_back(r);
}
void Renderer::remove(MeshRenderer* r) {
    // A hole keeps the others' order (and their slots); the holes go once they are half the list.
    auto slot = rendererSlots_.find(r);
    if (slot == rendererSlots_.end()) return;
    renderers_[slot->second] = nullptr;
    rendererSlots_.erase(slot);
    // With 10 entries the first four removals stop here (4 * 2 < 10); the fifth gives 10 < 10,
    // which is false, and the list is compacted. Compaction moves entries, so every remaining slot
    // must be rewritten, and the full pass is paid for by many cheap removals.
    if (++rendererHoles_ * 2 < renderers_.size()) return;
    std::erase(renderers_, nullptr);
    for (size_t i = 0; i < renderers_.size(); ++i) rendererSlots_[renderers_[i]] = i;
    rendererHoles_ = 0;
}
void Renderer::add(Sky* sky) { skies_.add(sky); }
void Renderer::remove(Sky* sky) { skies_.remove(sky); }
void Renderer::add(SeaSurface* sea) { seas_.add(sea); }
void Renderer::remove(SeaSurface* sea) { seas_.remove(sea); }
void Renderer::add(Light* light) { lights_.add(light); }
void Renderer::remove(Light* light) { lights_.remove(light); }
void Renderer::add(Wake* wake) { wakes_.add(wake); }
void Renderer::remove(Wake* wake) { wakes_.remove(wake); }
void Renderer::add(ShoreFoam* shore) { shores_.add(shore); }
void Renderer::remove(ShoreFoam* shore) { shores_.remove(shore); }
void Renderer::add(Spray* spray) { sprays_.add(spray); }
void Renderer::remove(Spray* spray) { sprays_.remove(spray); }

// The GUI records nothing either where nothing is drawn.
void Renderer::setDrawing(bool on) {
    drawing_ = on;
    Gui::setRecording(on);
}

void Renderer::setRenderScale(float scale) {
    // Written as a negated range check so that NaN, which fails both comparisons, is refused too.
    if (!(scale >= RenderDevice::kMinWindowScale && scale <= 1.0f))
        throw std::invalid_argument("Renderer::setRenderScale: " + std::to_string(scale) + " is outside " +
                                    std::to_string(RenderDevice::kMinWindowScale) + "..1");
    renderScale_ = scale;
}

void Renderer::render() {
    if (!drawing_) return;
    // A fault here must not end the frame (or the game): the picture is lost, the log says why once.
    try {
        drawFrame();
    } catch (const std::exception& e) {
        try {
            // The view must close before the frame that holds it. Without this the device would
            // stay in its frame, and drawFrame() returns at once when it finds one open.
            if (device_->inView()) device_->endView();
            if (device_->inFrame()) device_->endFrame();
        } catch (const std::exception&) {
            // The device is beyond closing the frame; the next one starts afresh.
        }
        if (drawFaults_.insert(e.what()).second) Log::error(std::string("drawing the frame: ") + e.what());
    }
}

void Renderer::drawFrame() {
    const auto started = std::chrono::steady_clock::now();
    RenderDevice& d = *device_;
    const glm::ivec2 screen(Screen::width(), Screen::height());
    // A window without area has nothing to draw into, and a call made while a frame is open must
    // not begin a second one. The counts and the time of the last frame stay as they were.
    if (screen.x <= 0 || screen.y <= 0 || d.inFrame()) return;

    // Cameras into targets first, then the screen's; by depth within each, then as they came.
    std::vector<Camera*> order;
    // The refresh turn is asked for only when the camera is drawable, so a disabled camera does
    // not use one up.
    for (Camera* c : cameras_)
        if (drawable(*c) && c->takeRefreshTurn()) order.push_back(c);
    // A target camera of depth 5 still goes before a screen camera of depth 0, because depth is
    // compared only within a group. Equal depths fall back to the creation order of the owners,
    // and cameras on the same object keep the order in which they joined.
    std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) {
        const bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        if (at != bt) return at;
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->owner().creationIndex() < b->owner().creationIndex();
    });

    d.setWindowScale(renderScale_);
    d.beginFrame(screen.x, screen.y);
    lastCameras_ = 0;
    lastCulled_ = 0;
    // Unless the first screen camera clears the whole screen, the screen starts black rather than
    // showing an old picture where no camera draws.
    bool screenStarted = false;
    // Runs at most once a frame, on the first call. A first camera with a full viewport that
    // clears color makes the extra black view needless; one that clears only depth, or fills half
    // the window, gets it first.
    auto startScreen = [&](const Camera* first) {
        if (screenStarted) return;
        screenStarted = true;
        const bool covers = first && first->viewport == Rect{0, 0, 1, 1} &&
                            (first->clearFlags == CameraClear::Sky || first->clearFlags == CameraClear::SolidColor);
        if (covers) return;
        d.beginView(ViewParams{});
        d.endView();
    };
    // The same for every camera of the frame.
    Surroundings around{skies_.first(), seas_.first(), lights_.first(), {}, {}, {}};
    // On low these lists stay empty, so drawCamera() can pass them on and loop over them without
    // asking for the quality again.
    if (quality_ == RenderQuality::High) {
        around.wakes = wakes_.drawn();
        around.shores = shores_.drawn();
        for (const Spray* spray : sprays_.drawn())
            if (spray->showing()) around.sprays.push_back(spray);
    }
    for (Camera* c : order) {
        uint32_t target = 0;
        glm::ivec2 size = screen;
        if (c->targetTexture) {
            try {
                // Makes the buffers if they are missing, which can throw for a size the device
                // refuses. Only this camera is then skipped.
                target = c->targetTexture->deviceTarget();
            } catch (const std::exception& e) {
                reportOnce(*c, e.what());
                continue;
            }
            size = {c->targetTexture->width(), c->targetTexture->height()};
        } else {
            startScreen(c);
        }
        try {
            drawCamera(*c, target, size, around);
            ++lastCameras_;
        } catch (const std::exception& e) {
            // The fault may have come between beginView and endView; the next camera needs the
            // view closed before it can begin its own.
            if (d.inView()) d.endView();
            reportOnce(*c, e.what());
        }
    }
    // Does something only when no camera reached the screen, which then still gets its black
    // start.
    startScreen(nullptr);
    d.endFrame();
    if (afterDraw_) afterDraw_();
    lastDrawSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void Renderer::drawCamera(Camera& camera, uint32_t target, glm::ivec2 size, const Surroundings& around) {
    const Rect& vp = camera.viewport;
    // The negated form also turns away NaN sizes, before any view is opened.
    if (!(vp.width > 0 && vp.height > 0)) return;
    RenderDevice& d = *device_;
    const Sky* sky = around.sky;
    const SeaSurface* sea = camera.showSea ? around.sea : nullptr;
    const Light* light = around.light;

    ViewParams p;
    p.view = camera.viewMatrix();
    // The view matrix takes world to camera space, so the last column of its inverse is the
    // camera's position in the world.
    const glm::vec3 eye = glm::vec3(glm::inverse(p.view)[3]);
    // The viewport is a fraction of the target: a half-width camera on 1280x720 gets 640 / 720,
    // about 0.89. The floor of one pixel keeps a very thin viewport from dividing by almost
    // nothing.
    const float aspect = (float(size.x) * vp.width) / std::max(1.0f, float(size.y) * vp.height);
    p.projection = camera.projectionMatrix(aspect);
    p.viewport = {vp.x, vp.y, vp.width, vp.height};
    p.target = target;
    switch (camera.clearFlags) {
        case CameraClear::Sky:
            p.clear = ClearFlags::ColorAndDepth;
            // Without a Sky component the default horizon is used, matching the default SkyParams
            // drawn below.
            p.clearColor = sky ? rgba(sky->horizon) : glm::vec4(SkyParams{}.horizon, 1.0f);
            break;
        case CameraClear::SolidColor:
            p.clear = ClearFlags::ColorAndDepth;
            p.clearColor = rgba(camera.clearColor);
            break;
        case CameraClear::DepthOnly: p.clear = ClearFlags::DepthOnly; break;
        case CameraClear::Nothing: p.clear = ClearFlags::Nothing; break;
    }
    if (light) {
        const glm::vec3 dir = light->transform().forward();
        // Normalizing a zero vector would give NaN, so a degenerate light keeps the default
        // direction of ViewParams. The shadow fit below reads this direction, which is why the
        // light is filled in first.
        if (glm::length(dir) > 1e-6f) p.light.direction = glm::normalize(dir);
        p.light.color = rgb(light->color) * light->intensity;
        p.light.ambient = rgb(light->ambient);
    }
    p.quality = quality_;
    // Off-screen cameras (the overview, the previews) go without shadows.
    if (quality_ == RenderQuality::High && target == 0) {
        // Fitted to this camera's own view and projection, so two screen cameras get separate
        // shadow matrices.
        p.shadow = fitShadow(p.view, p.projection, camera.nearClip, camera.farClip, kShadowDistance,
                             glm::normalize(p.light.direction), kShadowMapSize);
    }
    if (sky) {
        p.fog.color = rgb(sky->horizon);
        p.fog.start = sky->fogStart;
        p.fog.end = sky->fogEnd;
        if (quality_ == RenderQuality::High) {
            // Values out of range are pulled in rather than refused: a contrast of 0.8 is drawn as
            // 0.5. Without a sky, fog and grade keep their defaults.
            p.grade.tint = glm::clamp(rgb(sky->gradeTint), 0.0f, 1.0f);
            p.grade.contrast = std::clamp(sky->gradeContrast, 0.0f, 0.5f);
        }
    }

    d.beginView(p);
    if (camera.clearFlags == CameraClear::Sky) {
        SkyParams s;
        if (sky) {
            s.top = rgb(sky->top);
            s.horizon = rgb(sky->horizon);
            s.sunGlow = sky->sunGlow;
        }
        d.drawSky(s);
    }
    if (sea) {
        const SeaParams s = waterParams(*sea, float(Time::time()), around.wakes, around.shores, eye);
        // A sea without extent or wave length is skipped, and the rest of the view goes on.
        if (s.extent > 0 && s.waveLength > 0) d.drawSea(s);
    }

    const auto planes = frustumPlanes(p.projection * p.view);
    // Filled only when shadows are enabled; otherwise the visibility test below gets a null
    // pointer in its place and these values are never read.
    std::array<glm::vec4, 6> shadowPlanes;
    if (p.shadow.enabled) shadowPlanes = frustumPlanes(p.shadow.lightViewProj);
    // Detail, like shadows, only on high and only on the screen.
    const glm::vec3* detailEye = quality_ == RenderQuality::High && target == 0 ? &eye : nullptr;
    // projection[1][1] is the cotangent of half the view's height angle.
    const float pixelsPerUnit = farCopies_ ? p.projection[1][1] * 0.5f * float(size.y) * vp.height : 0.0f;
    // pixelsPerUnit is how many pixels a length of one unit covers at distance one: with a 90
    // degree view height, projection[1][1] is 1, and a full 720 pixel viewport gives 360. It is 0
    // when far copies are switched off.
    const MeshVisibility::View visible{
        planes, p.shadow.enabled ? &shadowPlanes : nullptr, detailEye, kDetailDistance, eye, pixelsPerUnit};
    // Null entries are the holes that remove() leaves until it compacts the list.
    for (MeshRenderer* r : renderers_) {
        if (!r || !r->mesh || !drawable(*r)) continue;
        // A renderer that cannot be drawn (a pose gone to NaN, a mesh the device refuses) is left
        // out; the rest of the view still draws.
        try {
            // A false result means the renderer was culled. The count adds up over the cameras, so
            // one renderer outside two views counts twice.
            if (!meshes_.draw(*r, d, generation_, visible)) ++lastCulled_;
        } catch (const std::exception& e) {
            reportOnce(*r, e.what());
        }
    }
    // The screen's cameras only: in the small overview a drop is less than a pixel, and each is a draw.
    if (target == 0)
        for (const Spray* spray : around.sprays) sprayDrops_.draw(*spray, d, generation_, p, eye);
    d.endView();
}

uint32_t Renderer::textureFor(const Texture& texture, bool* flipped) {
    return uiTextures_.textureFor(*device_, texture, flipped);
}

uint32_t Renderer::textureFor(const Picture& picture) { return uiTextures_.textureFor(*device_, picture); }

void Renderer::resolveUiTextures(std::vector<CanvasDrawItem>& canvas, std::vector<GuiDrawCommand>& gui) {
    uiTextures_.resolve(*device_, canvas, gui);
}

}  // namespace skipper
