/*
 * Turns a camera's settings and its object's transform into matrices and pixel positions, and
 * decides when a target texture is redrawn. Enabling puts the camera in the Renderer's list, which
 * main() searches; disabling or destroying it takes it out. worldToScreenPoint() builds on
 * viewMatrix(), aspect() and projectionMatrix(), so its pixels follow the same clamped settings.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace skipper {

// With several matches, the order of the Renderer's list decides. An object already waiting to be
// destroyed is passed over.
Handle<Camera> Camera::main() {
    for (Camera* c : Renderer::instance().cameras())
        if (c->owner().compareTag("MainCamera") && c->isActiveAndEnabled() && !c->owner().destroyPending())
            return Handle<Camera>(c);
    return Handle<Camera>::missing("no enabled camera tagged MainCamera");
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
    // The limits keep the matrix finite: the tangent of half the angle blows up at 180 degrees,
    // and equal clip distances would divide by zero. With near at 0.3, far is at least 0.3003.
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    const float n = std::max(nearClip, 1e-4f);
    const float f = std::max(farClip, n * 1.001f);
    return glm::perspectiveLH(glm::radians(fov), std::max(aspectRatio, 1e-4f), n, f);
}

float Camera::aspect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    if (targetTexture) {
        w = float(targetTexture->width());
        h = float(targetTexture->height());
    }
    // On a 1920 by 1080 screen, a viewport half as wide and of full height gives 960 / 1080, about
    // 0.89. An empty height yields 1 instead of a division by zero.
    w *= viewport.width;
    h *= viewport.height;
    return h > 0 ? w / h : 1.0f;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    float w = float(Screen::width()), h = float(Screen::height());
    if (targetTexture) {
        w = float(targetTexture->width());
        h = float(targetTexture->height());
    }
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(aspect()) * view;
    // clip.w equals the depth in front of the camera, so a point in the camera's own plane cannot
    // be divided and lands at the viewport's centre. Behind the camera w is negative and x and y
    // come out mirrored; callers should check the sign of z.
    const glm::vec2 ndc = std::abs(clip.w) > 1e-6f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
    const glm::vec2 unit = ndc * 0.5f + 0.5f;  // 0..1 across the viewport
    // For example, ndc x 0.5 becomes unit 0.75; in a viewport starting at 0.5 with width 0.5 that
    // is 0.875, or pixel 1680 of 1920.
    return {(viewport.x + unit.x * viewport.width) * w, (viewport.y + unit.y * viewport.height) * h, view.z};
}

Camera::~Camera() { Renderer::instance().remove(this); }
bool Camera::takeRefreshTurn() {
    // The counter advances only when the earlier tests all fail, so call this once per frame. With
    // refreshEvery at 3, a drawn frame is followed by two skipped ones, then the count reaches 3
    // and it draws again.
    if (!targetTexture || refreshEvery <= 1 || targetTexture.get() != refreshedTarget_ ||
        ++sinceRefresh_ >= refreshEvery) {
        sinceRefresh_ = 0;
        refreshedTarget_ = targetTexture.get();
        return true;
    }
    return false;
}

void Camera::onEnable() {
    refreshedTarget_ = nullptr;  // drawn at once: the target may hold an old picture
    Renderer::instance().add(this);
}
void Camera::onDisable() { Renderer::instance().remove(this); }

}  // namespace skipper

SKIPPER_TYPE(skipper::Camera, "Camera") {
    using skipper::Camera;
    type.base<skipper::Behaviour>();
    type.field("fieldOfView", &Camera::fieldOfView);
    type.field("nearClip", &Camera::nearClip);
    type.field("farClip", &Camera::farClip);
    type.field("clearColor", &Camera::clearColor);
    // The names are matched to CameraClear by position, so both lists must keep the same order.
    type.field("clearFlags", &Camera::clearFlags, {"Sky", "SolidColor", "DepthOnly", "Nothing"});
    type.field("depth", &Camera::depth);
    type.field("viewport", &Camera::viewport);
    type.field("showSea", &Camera::showSea);
    type.field("refreshEvery", &Camera::refreshEvery);
    type.field("targetTexture", &Camera::targetTexture);
}
