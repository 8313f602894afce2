#pragma once
// The passes of one view on the GL device, in the order they draw: the sun's shadow map, the
// solids, the sea, the sky, the transparent items and the high setting's grade. Holds what only
// the passes use: the programs (built at first use), the shadow map and the sea's grid.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/GlResources.h"
#include "engine/render/RenderDevice.h"

namespace skipper {

class GlViewPasses {
public:
    // Needs the context current. `header`: the dialect's first shader lines; `meshes`: the
    // device's meshes by id, which the items name.
    GlViewPasses(std::string header, const std::unordered_map<uint32_t, GlMesh>& meshes);
    ~GlViewPasses();
    GlViewPasses(const GlViewPasses&) = delete;
    GlViewPasses& operator=(const GlViewPasses&) = delete;

    // Draws the view into the window (`target` null; through `windowFbo` when the window's views
    // are drawn at a render scale) or into the target. Throws a program that does not build, or
    // GL's error.
    void draw(const RenderDevice::ViewBatch& batch, const GlTarget* target, uint32_t windowFbo = 0);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace skipper
