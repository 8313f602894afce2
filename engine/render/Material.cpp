/*
 * Makes materials and keeps the named ones in a process-wide map. The map owns its entries and
 * nothing here removes them, so a named material outlives its renderers.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace skipper {

namespace {
std::map<std::string, std::shared_ptr<Material>>& palette() {
    static std::map<std::string, std::shared_ptr<Material>> p;
    return p;
}
}  // namespace

std::shared_ptr<Material> Material::create(Color color, bool lit) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->lit = lit;
    return m;
}

std::shared_ptr<Material> Material::named(const std::string& name) {
    // Checked before the lookup, because operator[] would already have added an entry.
    if (name.empty()) throw std::invalid_argument("Material::named: a palette material needs a name");
    auto& slot = palette()[name];
    if (!slot) {
        slot = std::make_shared<Material>();
        slot->name = name;
        // Marks the placeholder; materials made by create keep the default, true.
        slot->defined = false;
    }
    return slot;
}

std::shared_ptr<Material> Material::find(const std::string& name) {
    auto it = palette().find(name);
    return it == palette().end() ? nullptr : it->second;
}

std::vector<std::string> Material::paletteNames() {
    std::vector<std::string> names;
    for (auto& [name, m] : palette()) names.push_back(name);
    return names;
}

// One shared instance, outside the palette: changing it would recolor every renderer that falls
// back to it.
const std::shared_ptr<Material>& Material::fallback() {
    static const std::shared_ptr<Material> m = [] {
        auto f = std::make_shared<Material>();
        f->name = "";
        return f;
    }();
    return m;
}

}  // namespace skipper
