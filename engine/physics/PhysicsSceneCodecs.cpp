// How frozen axes are written in scene files: `[x, y, z]` as three booleans (read also as
// {"x": ..., "y": ..., "z": ...}, any left out being false).
#include <nlohmann/json.hpp>

#include <glm/vec3.hpp>

#include "engine/physics/RegisterPhysics.h"
#include "engine/scenefile/SceneFile.h"

namespace skipper {

namespace {
using nlohmann::json;

glm::bvec3 readAxes(const json& j, SceneReadContext&) {
    auto fail = [&] { throw SceneValueError("expects three axes [x, y, z] as true or false, found " + j.dump()); };
    if (j.is_object()) {
        glm::bvec3 v{false};
        for (auto& [k, e] : j.items()) {
            if ((k != "x" && k != "y" && k != "z") || !e.is_boolean()) fail();
            v[k[0] - 'x'] = e.get<bool>();
        }
        return v;
    }
    bool ok = j.is_array() && j.size() == 3;
    for (size_t i = 0; ok && i < 3; ++i) ok = j[i].is_boolean();
    if (!ok) fail();
    return {j[0].get<bool>(), j[1].get<bool>(), j[2].get<bool>()};
}

json writeAxes(const glm::bvec3& v, SceneWriteContext&) { return json::array({v.x, v.y, v.z}); }

}  // namespace

void addPhysicsSceneCodecs() { SceneFile::registerCodec<glm::bvec3>("axes", readAxes, writeAxes); }

}  // namespace skipper
