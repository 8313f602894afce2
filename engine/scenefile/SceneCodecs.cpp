/*
 * Keeps one table from C++ type to codec; adding a type again replaces its codec, and looking up
 * an unregistered type gives null.
 */
#include "engine/scenefile/SceneCodecs.h"

#include <unordered_map>

namespace skipper {

namespace {
std::unordered_map<std::type_index, SceneCodecs::Codec>& codecs() {
    // Made on first use, so codecs can be registered during static initialization.
    static std::unordered_map<std::type_index, SceneCodecs::Codec> c;
    return c;
}
}  // namespace

void SceneCodecs::add(std::type_index type, Codec codec) { codecs()[type] = std::move(codec); }

const SceneCodecs::Codec* SceneCodecs::find(std::type_index type) {
    auto it = codecs().find(type);
    return it == codecs().end() ? nullptr : &it->second;
}

}  // namespace skipper
