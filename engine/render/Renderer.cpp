#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SeaSurface.h"
#include "engine/render/ShoreFoam.h"
#include "engine/render/Sky.h"
#include "engine/render/Spray.h"
#include "engine/render/Wake.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Texture.h"

namespace skipper {

namespace {
glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
glm::vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

bool drawable(const Behaviour& b) { return b.isActiveAndEnabled() && !b.owner().destroyPending(); }

// The first enabled component of a type on an active object, in creation order.
template <class T>
const T* firstEnabled() {
    for (SceneObject* o : Scene::objects()) {
        if (!o->activeInHierarchy() || o->destroyPending()) continue;
        for (auto& c : o->components())
            if (auto* t = dynamic_cast<const T*>(c.get()); t && t->enabled() && !t->destroyPending()) return t;
    }
    return nullptr;
}

// Logs a fault of one camera or renderer once, not every frame.
void reportOnce(const Component& drawn, const std::string& what) {
    static std::vector<std::string> said;
    std::string line = drawn.describe() + ": " + what;
    if (std::find(said.begin(), said.end(), line) != said.end()) return;
    said.push_back(line);
    Log::error(line);
}
}  // namespace

Renderer& Renderer::instance() {
    // Never destroyed: components may still leave at process exit.
    static Renderer* r = [] {
        auto* s = new Renderer();
        Engine::addSubsystem(s);
        return s;
    }();
    return *r;
}

Renderer::Renderer() { setDevice(nullptr); }

RenderDevice& Renderer::device() { return *device_; }
NullRenderDevice* Renderer::nullDevice() { return null_; }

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
    pictureTextures_.clear();
    return device;
}

void Renderer::add(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void Renderer::remove(Camera* c) { std::erase(cameras_, c); }
void Renderer::add(MeshRenderer* r) {
    if (!rendererSlots_.emplace(r, renderers_.size()).second) return;
    renderers_.push_back(r);
}
void Renderer::remove(MeshRenderer* r) {
    // A hole keeps the others' order (and their slots); the holes go once they are half the list.
    auto slot = rendererSlots_.find(r);
    if (slot == rendererSlots_.end()) return;
    renderers_[slot->second] = nullptr;
    rendererSlots_.erase(slot);
    if (++rendererHoles_ * 2 < renderers_.size()) return;
    std::erase(renderers_, nullptr);
    for (size_t i = 0; i < renderers_.size(); ++i) rendererSlots_[renderers_[i]] = i;
    rendererHoles_ = 0;
}

void Renderer::render() {
    if (!drawing_) return;
    // A fault here must not end the frame (or the game): the picture is lost, the log says why once.
    try {
        drawFrame();
    } catch (const std::exception& e) {
        try {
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
    if (screen.x <= 0 || screen.y <= 0 || d.inFrame()) return;

    // Cameras into targets first, then the screen's; by depth within each, then as they came.
    std::vector<Camera*> order;
    for (Camera* c : cameras_)
        if (drawable(*c) && c->takeRefreshTurn()) order.push_back(c);
    std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) {
        const bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        if (at != bt) return at;
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->owner().creationIndex() < b->owner().creationIndex();
    });

    d.beginFrame(screen.x, screen.y);
    lastCameras_ = 0;
    lastCulled_ = 0;
    // Unless the first screen camera clears the whole screen, the screen starts black rather than
    // showing an old picture where no camera draws.
    bool screenStarted = false;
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
    // Looked for only when a camera draws: a frame with none walks no objects.
    Surroundings around{nullptr, nullptr, nullptr, {}, {}, {}};
    if (!order.empty()) {
        around.sky = firstEnabled<Sky>();
        around.sea = firstEnabled<SeaSurface>();
        around.light = firstEnabled<Light>();
        if (quality_ == RenderQuality::High) gatherHighDetail(around);
    }
    for (Camera* c : order) {
        uint32_t target = 0;
        glm::ivec2 size = screen;
        if (c->targetTexture) {
            try {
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
            if (d.inView()) d.endView();
            reportOnce(*c, e.what());
        }
    }
    startScreen(nullptr);
    d.endFrame();
    if (afterDraw_) afterDraw_();
    lastDrawSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void Renderer::drawCamera(Camera& camera, uint32_t target, glm::ivec2 size, const Surroundings& around) {
    const Rect& vp = camera.viewport;
    if (!(vp.width > 0 && vp.height > 0)) return;
    RenderDevice& d = *device_;
    const Sky* sky = around.sky;
    const SeaSurface* sea = camera.showSea ? around.sea : nullptr;
    const Light* light = around.light;

    ViewParams p;
    p.view = camera.viewMatrix();
    const glm::vec3 eye = glm::vec3(glm::inverse(p.view)[3]);
    const float aspect = (float(size.x) * vp.width) / std::max(1.0f, float(size.y) * vp.height);
    p.projection = camera.projectionMatrix(aspect);
    p.viewport = {vp.x, vp.y, vp.width, vp.height};
    p.target = target;
    switch (camera.clearFlags) {
        case CameraClear::Sky:
            p.clear = ClearFlags::ColorAndDepth;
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
        if (glm::length(dir) > 1e-6f) p.light.direction = glm::normalize(dir);
        p.light.color = rgb(light->color) * light->intensity;
        p.light.ambient = rgb(light->ambient);
    }
    p.quality = quality_;
    // Off-screen cameras (the overview, the previews) go without shadows.
    if (quality_ == RenderQuality::High && target == 0) {
        p.shadow = fitShadow(p.view, p.projection, camera.nearClip, camera.farClip, kShadowDistance,
                             glm::normalize(p.light.direction), kShadowMapSize);
    }
    if (sky) {
        p.fog.color = rgb(sky->horizon);
        p.fog.start = sky->fogStart;
        p.fog.end = sky->fogEnd;
        if (quality_ == RenderQuality::High) {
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
        SeaParams s;
        s.time = float(Time::time());
        s.level = sea->transform().position().y;
        s.deepColor = rgb(sea->deepColor);
        s.shallowColor = rgb(sea->shallowColor);
        s.waveHeight = sea->waveHeight;
        s.waveLength = sea->waveLength;
        s.extent = sea->extent;
        for (const Wake* w : around.wakes) {
            if (s.wakeCount == SeaParams::kMaxWakes) break;
            const float strength = w->strength(), rest = std::clamp(w->restFoam, 0.0f, 1.0f);
            const glm::vec3 at = w->transform().position();
            const glm::vec3 ahead = w->transform().forward() * (w->astern() ? -1.0f : 1.0f);
            if (!(strength > 0.0f || rest > 0.0f) || glm::length(glm::vec2(ahead.x, ahead.z)) < 1e-4f) continue;
            SeaParams::Wake& out = s.wakes[size_t(s.wakeCount++)];
            out.position = {at.x, at.z};
            out.forward = glm::normalize(glm::vec2(ahead.x, ahead.z));
            out.strength = strength;
            out.length = w->length;
            out.beam = w->beam;
            out.rest = rest;
        }
        addShores(s, around.shores, eye);
        if (s.extent > 0 && s.waveLength > 0) d.drawSea(s);
    }

    const auto planes = frustumPlanes(p.projection * p.view);
    std::array<glm::vec4, 6> shadowPlanes;
    if (p.shadow.enabled) shadowPlanes = frustumPlanes(p.shadow.lightViewProj);
    // Detail, like shadows, only on high and only on the screen.
    const glm::vec3* detailEye = quality_ == RenderQuality::High && target == 0 ? &eye : nullptr;
    for (MeshRenderer* r : renderers_) {
        if (!r || !r->mesh || !drawable(*r)) continue;
        // A renderer that cannot be drawn (a pose gone to NaN, a mesh the device refuses) is left
        // out; the rest of the view still draws.
        try {
            drawRenderer(*r, d, planes, p.shadow.enabled ? &shadowPlanes : nullptr, detailEye);
        } catch (const std::exception& e) {
            reportOnce(*r, e.what());
        }
    }
    // The screen's cameras only: in the small overview a drop is less than a pixel, and each is a draw.
    if (target == 0)
        for (const Spray* spray : around.sprays) drawSpray(*spray, d, p, eye);
    d.endView();
}

void Renderer::gatherHighDetail(Surroundings& around) const {
    for (SceneObject* o : Scene::objects()) {
        if (!o->activeInHierarchy() || o->destroyPending()) continue;
        for (auto& c : o->components()) {
            const Component* k = c.get();
            if (auto* b = dynamic_cast<const Behaviour*>(k); !b || !b->enabled() || b->destroyPending()) continue;
            if (auto* w = dynamic_cast<const Wake*>(k))
                around.wakes.push_back(w);
            else if (auto* f = dynamic_cast<const ShoreFoam*>(k))
                around.shores.push_back(f);
            else if (auto* sp = dynamic_cast<const Spray*>(k); sp && sp->showing())
                around.sprays.push_back(sp);
        }
    }
}

void Renderer::addShores(SeaParams& sea, const std::vector<const ShoreFoam*>& shores, glm::vec3 cameraPos) const {
    struct Near {
        float distance;
        SeaParams::Shore shore;
    };
    std::vector<Near> found;
    for (const ShoreFoam* f : shores) {
        const Transform& t = f->transform();
        glm::vec3 ahead = t.forward();
        const glm::vec2 flat(ahead.x, ahead.z);
        if (glm::length(flat) < 1e-4f || !(f->strength > 0.0f) || !(f->width > 0.0f)) continue;
        SeaParams::Shore out;
        out.forward = glm::normalize(flat);
        const glm::vec2 right(out.forward.y, -out.forward.x);
        const glm::vec3 at = t.position();
        out.position = glm::vec2(at.x, at.z) + right * f->offset.x + out.forward * f->offset.y;
        out.size = glm::abs(f->size);
        out.width = f->width;
        out.strength = std::min(f->strength, 1.0f);
        // Nearest by the rectangle's edge, so a long wall close by is not crowded out.
        const float d = glm::distance(out.position, glm::vec2(cameraPos.x, cameraPos.z)) - glm::length(out.size) * 0.5f;
        // Further off the band is finer than a pixel; every shore sent costs each pixel of sea.
        if (d < kShoreFoamDistance) found.push_back({d, out});
    }
    std::stable_sort(found.begin(), found.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
    for (const Near& n : found) {
        if (sea.shoreCount == SeaParams::kMaxShores) break;
        sea.shores[size_t(sea.shoreCount++)] = n.shore;
    }
}

void Renderer::drawSpray(const Spray& spray, RenderDevice& d, const ViewParams& view, glm::vec3 cameraPos) {
    if (!dropMesh_) dropMesh_ = Mesh::fromData(MeshFactory::cylinder(0.5f, 0.01f, 8));
    const uint32_t mesh = dropMesh_->deviceMesh(d, generation_);
    // Lit as the foam is: white water in the sun's and the sky's light.
    const glm::vec3 light = glm::min(view.light.ambient + view.light.color * 0.55f, glm::vec3(1.0f));
    const glm::vec4 base = rgba(spray.color);
    for (const Spray::Drop& drop : spray.drops()) {
        const float t = std::clamp(drop.age / std::max(drop.life, 1e-3f), 0.0f, 1.0f);
        // The disc's axis toward the camera.
        glm::vec3 toCamera = cameraPos - drop.position;
        const float far = glm::length(toCamera);
        if (!(far > 1e-3f) || !std::isfinite(far)) continue;
        toCamera /= far;
        glm::vec3 across = glm::cross(glm::vec3(0, 1, 0), toCamera);
        across = glm::length(across) > 1e-3f ? glm::normalize(across) : glm::vec3(1, 0, 0);
        const glm::vec3 up = glm::cross(toCamera, across);
        const float size = drop.size * (1.0f + 0.8f * t);  // spreading as it thins
        glm::mat4 model(1.0f);
        model[0] = glm::vec4(across * size, 0);
        model[1] = glm::vec4(toCamera * size, 0);
        model[2] = glm::vec4(up * size, 0);
        model[3] = glm::vec4(drop.position, 1);
        DrawItem item;
        item.mesh = mesh;
        item.model = model;
        item.color = glm::vec4(glm::vec3(base) * light, base.a * (1.0f - t * t));
        item.transparent = true;
        item.lit = false;
        d.draw(item);
    }
}

void Renderer::drawRenderer(MeshRenderer& renderer, RenderDevice& d, const std::array<glm::vec4, 6>& planes,
                            const std::array<glm::vec4, 6>* shadowVolume, const glm::vec3* detailEye) {
    MeshRenderer* r = &renderer;
    {
        const Mesh& mesh = *r->mesh;
        const glm::mat4 model = r->transform().localToWorld();
        const float scale = std::max(
            {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
        const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh.bounds().centre(), 1.0f));
        const float radius = mesh.boundingRadius() * scale;
        bool shadowOnly = false;
        if (sphereOutside(planes, centre, radius)) {
            if (!shadowVolume || sphereOutside(*shadowVolume, centre, radius)) {
                ++lastCulled_;
                return;
            }
            shadowOnly = true;
        }
        const bool detailNear = detailEye && glm::distance(*detailEye, centre) - radius < kDetailDistance;
        uint32_t id = 0;  // uploaded once something of it is drawn: detail alone waits for high
        const size_t subs = mesh.subMeshCount();
        // One draw for the whole mesh when every sub-mesh has the same material.
        bool oneMaterial = true;
        for (size_t s = 1; s < subs && oneMaterial; ++s) oneMaterial = r->materialFor(s) == r->materialFor(0);
        for (size_t s = 0; s < (oneMaterial ? 1 : subs); ++s) {
            const Material& m = *r->materialFor(s);
            if (!m.defined && undefinedMaterials_.insert(m.name).second)
                Log::warning("material \"" + m.name + "\" is used by " + r->describe() + " but never defined");
            if (m.detail && (!detailNear || shadowOnly)) continue;
            if (!id) id = mesh.deviceMesh(d, generation_);
            DrawItem item;
            item.mesh = id;
            item.subMesh = oneMaterial ? -1 : int(s);
            item.model = model;
            item.color = rgba(m.color);
            item.transparent = m.transparent;
            item.order = m.order;
            item.lit = m.lit;
            item.shadowOnly = shadowOnly;
            item.bounds = glm::vec4(centre, radius);
            // Glass, lanterns and the like cast no shadow; nothing outside the view needs them.
            if (shadowOnly && (m.transparent || !m.lit)) continue;
            d.draw(item);
        }
    }
}

ShadowParams Renderer::fitShadow(const glm::mat4& view, const glm::mat4& projection, float nearClip, float farClip,
                                 float distance, glm::vec3 lightDir, int mapSize) {
    const glm::mat4 toWorld = glm::inverse(projection * view);
    // The depth in clip space (-1..1) of a view distance, from the projection itself.
    auto ndcZ = [&](float d) {
        const glm::vec4 c = projection * glm::vec4(0, 0, d, 1);
        return c.z / c.w;
    };
    const float zNear = ndcZ(nearClip), zFar = ndcZ(std::min(distance, farClip));
    glm::vec3 corners[8];
    glm::vec3 centre(0.0f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 w = toWorld * glm::vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? zFar : zNear, 1);
        corners[i] = glm::vec3(w) / w.w;
        centre += corners[i] / 8.0f;
    }
    float radius = 1.0f;
    for (const auto& c : corners) radius = std::max(radius, glm::distance(c, centre));
    radius = std::ceil(radius);
    const float reach = radius + 120.0f;
    const glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAtLH(centre - lightDir * reach, centre, up);
    glm::mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, reach + radius);
    glm::vec4 origin = lightProj * lightView * glm::vec4(0, 0, 0, 1);
    const float half = float(mapSize) * 0.5f;
    const glm::vec2 snapped = glm::round(glm::vec2(origin) * half) / half;
    lightProj[3][0] += snapped.x - origin.x;
    lightProj[3][1] += snapped.y - origin.y;
    ShadowParams shadow;
    shadow.enabled = true;
    shadow.lightViewProj = lightProj * lightView;
    shadow.mapSize = mapSize;
    shadow.texelWorld = 2.0f * radius / float(mapSize);
    return shadow;
}

uint32_t Renderer::textureFor(const Texture& texture, bool* flipped) {
    if (flipped) *flipped = false;
    std::shared_ptr<RenderTarget> target =
        texture.renderTarget ? RenderTarget::find(texture.renderTarget) : RenderTarget::findNamed(texture.name);
    if (target) {
        if (flipped) *flipped = true;
        return device_->targetTexture(target->deviceTarget());
    }
    if (texture.renderTarget || texture.name.empty()) return 0;
    return textureFor(Picture{texture.name});
}

uint32_t Renderer::textureFor(const Picture& picture) {
    if (picture.empty()) return 0;
    if (auto it = pictureTextures_.find(picture.name); it != pictureTextures_.end()) return it->second;
    const PictureLibrary::Art* art = PictureLibrary::find(picture.name);
    if (!art) {
        if (unknownPictures_.insert(picture.name).second)
            Log::warning("no picture named \"" + picture.name +
                         "\"; drawing its color only (pictures: " + PictureLibrary::namesText() + ")");
        pictureTextures_[picture.name] = 0;
        return 0;
    }
    const uint32_t id = device_->uploadTexture(art->image);
    pictureTextures_[picture.name] = id;
    return id;
}

}  // namespace skipper
