#pragma once
// A view of the world: it looks along its object's +z with y up (glm's left-handed view and
// projection, so the picture matches the world's numbers). It draws into the screen, or into its
// target texture when it has one, within its viewport rectangle; cameras draw in depth order
// (lower first, so a higher one draws over it).
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"

namespace skipper {

class RenderTarget;

enum class CameraClear {
    Sky,         // the scene's Sky gradient (a default one when there is no Sky)
    SolidColor,  // clearColor
    DepthOnly,   // keeps what earlier cameras drew, draws over it
    Nothing,
};

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear clearFlags = CameraClear::Sky;
    float depth = 0.0f;                           // drawing order among cameras: lower first
    Rect viewport{0, 0, 1, 1};                    // fractions of the screen or target, origin bottom-left
    bool showSea = true;                          // the SeaSurface in this view
    std::shared_ptr<RenderTarget> targetTexture;  // null: the screen
    // Into a target only: it is redrawn every this many frames and shows its last picture between
    // (a small corner view need not cost a whole view every frame). 1: every frame.
    int refreshEvery = 1;

    // The first enabled camera on an active object tagged "MainCamera", or an absent handle.
    static Handle<Camera> main();

    // World to view: the inverse of the camera's pose, scale left out.
    glm::mat4 viewMatrix() const;
    // For a picture of this width / height.
    glm::mat4 projectionMatrix(float aspect) const;
    // Width / height of the rectangle drawn into (the target's or the screen's part).
    float aspect() const;
    // A world point in pixels of the screen (or target) from the bottom-left; z is the distance in
    // front of the camera (negative behind it).
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // Whether this frame draws the view, counting toward `refreshEvery`; a new target is always drawn.
    bool takeRefreshTurn();

    ~Camera() override;
    void onEnable() override;
    void onDisable() override;

private:
    int sinceRefresh_ = 0;
    const RenderTarget* refreshedTarget_ = nullptr;
};

}  // namespace skipper
