#pragma once
// A place in a scene to define named materials in one list; renderers anywhere (in this file or
// another) then use them by name. Reading the list defines each material in the palette (see
// Material.h), so the component itself does nothing at run time.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace skipper {

class Material;

class MaterialPalette : public Component {
public:
    std::vector<std::shared_ptr<Material>> materials;
};

}  // namespace skipper
