#pragma once
// Cameras that draw into an off-screen image of reduced resolution, shown by the raw image on the
// same object: at most half the screen's resolution by default, less on screens denser than the
// target density. Trades sharpness for drawing cost.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"

namespace Packages::Tools {

class CanvasCamera : public skipper::Behaviour {
public:
    float scale = 0.5f;  // of the screen's resolution
    float targetDPI = 300;
    std::vector<skipper::Handle<skipper::Camera>> connectedCameras;

    // The cached instance, else the first one on an active object, else absent. Never makes one.
    static skipper::Handle<CanvasCamera> Instance();
    float GetScale() const { return scale; }
    // For the package's own tools: releases the current image and makes one at the new scale.
    void SetScale(float v);

    void onCreate() override;

    // The image the connected cameras draw into now.
    const std::shared_ptr<skipper::RenderTarget>& image() const { return renderTexture; }

private:
    void SetUp();

    std::shared_ptr<skipper::RenderTarget> renderTexture;
    static inline skipper::Handle<CanvasCamera> _instance;
};

}  // namespace Packages::Tools
