#pragma once
// How a mesh renderer colors its sub-meshes. Materials are shared: renderers hold pointers to
// them, so changing a material changes every renderer that uses it (a render-order helper sets the
// drawing order once and every user follows).
//
// Named materials live in one process-wide palette. Asking for a name that is not there yet makes
// a plain white placeholder under that name; a later definition fills in that same material, so a
// scene may use a name before (or in another file than) the place that defines it.
//
//   auto paint = Material::named("quayConcrete");
//   paint->color = {0.62f, 0.61f, 0.58f, 1};
//   renderer->materials = {paint};
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace skipper {

class Material {
public:
    static constexpr int kDefaultOrder = 2000;  // ordinary solid geometry; lower draws first

    std::string name;              // empty for a material of one renderer only
    Color color = Color::white();  // multiplies the mesh's vertex colors
    bool lit = true;               // false: full color, no light or shade (a lantern, a sign)
    bool transparent = false;      // blended with color.a, drawn after solid things, back to front
    int order = kDefaultOrder;     // drawing order: lower first, before distance is considered
    // Fine detail (markings, window panes, wear): drawn only on the high setting, by the screen's
    // cameras, within Renderer::kDetailDistance, and never into the shadow map.
    bool detail = false;
    bool defined = true;  // false for a placeholder made by asking for an unknown name

    // An unnamed material, not in the palette.
    static std::shared_ptr<Material> create(Color color = Color::white(), bool lit = true);
    // The palette's material of that name, made (white, undefined) if it is not there yet.
    // Throws std::invalid_argument for an empty name.
    static std::shared_ptr<Material> named(const std::string& name);
    // The palette's material of that name, or null.
    static std::shared_ptr<Material> find(const std::string& name);
    // Names in the palette, sorted.
    static std::vector<std::string> paletteNames();
    // The white lit material of renderers that have none.
    static const std::shared_ptr<Material>& fallback();
};

}  // namespace skipper
