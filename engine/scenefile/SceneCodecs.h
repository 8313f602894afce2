#pragma once
// The codecs of Custom field kinds, by C++ type. Engine-internal; modules register through
// SceneFile::registerCodec.
#include <functional>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/scenefile/SceneReadContext.h"
#include "engine/scenefile/SceneWriteContext.h"

namespace skipper {

class SceneCodecs {
public:
    struct Codec {
        std::string kind;
        // Writes into `out` unless the context is only checking (then out may be null).
        std::function<void(const nlohmann::json&, SceneReadContext&, void* out)> decode;
        std::function<nlohmann::json(const void*, SceneWriteContext&)> encode;
    };
    static void add(std::type_index type, Codec codec);
    static const Codec* find(std::type_index type);
};

}  // namespace skipper
