// How animation clips are written in scene files:
//   {"name": "FrontDown", "length": 1, "speed": 1,
//    "tracks": [{"path": "Hinge", "keys": [{"time": 0, "position": [0, 1, -12], "rotation": [90, 0, 0]}, ...]}]}
// `speed` (default 1) and a track's `path` (default "", the player's own object) may be left out;
// a key's position and rotation (Euler degrees) default to zero. Keys must come in time order.
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/scenefile/SceneFile.h"

namespace skipper {

namespace {
using nlohmann::json;

// Turns a misspelled key into an error instead of a silently used default. `what` opens the
// message, so it names the clip, track or key concerned.
void onlyKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& what) {
    if (!j.is_object()) throw SceneValueError(what + " expects an object, found " + shownValue(j));
    for (auto& [k, v] : j.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || k == a;
        if (!known) throw SceneValueError(what + " has an unknown key `" + k + "`");
    }
}

// A missing key gives the fallback, or an error when required; a key present with null is not
// missing and fails the number check.
float number(const json& j, const char* key, const std::string& what, float fallback, bool required = false) {
    if (!j.contains(key)) {
        if (required) throw SceneValueError(what + " needs `" + key + "`");
        return fallback;
    }
    // j is const, and nlohmann's const operator[] must not be asked for an absent key, hence the
    // contains check above.
    if (!j[key].is_number())
        throw SceneValueError(what + ": `" + key + "` expects a number, found " + shownValue(j[key]));
    return floatValue(j[key]);
}

glm::vec3 vector(const json& j, const char* key, const std::string& what) {
    if (!j.contains(key)) return glm::vec3(0);
    const json& v = j[key];
    bool ok = v.is_array() && v.size() == 3;
    // `ok` keeps the loop from indexing anything but an array of three.
    for (size_t i = 0; ok && i < 3; ++i) ok = v[i].is_number();
    if (!ok) throw SceneValueError(what + ": `" + key + "` expects [x, y, z], found " + shownValue(v));
    return {floatValue(v[0]), floatValue(v[1]), floatValue(v[2])};
}

// Checks as it reads and throws SceneValueError at the first problem, so the caller never gets a
// half-read clip. `what`, `at` and `key` build up the message's prefix, for example: clip
// "FrontDown", track 0, key 2. Tracks and keys count from 0.
AnimationClip readClip(const json& j, SceneReadContext&) {
    onlyKeys(j, {"name", "length", "speed", "tracks"}, "a clip");
    AnimationClip c;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        throw SceneValueError("a clip needs a `name` (a non-empty string)");
    c.name = j["name"].get<std::string>();
    std::string what = "clip \"" + c.name + "\"";
    c.length = number(j, "length", what, 0, true);
    // Zero passes: such a clip reaches its end on the first frame it plays.
    if (c.length < 0) throw SceneValueError(what + ": `length` must not be negative");
    // A negative speed is accepted, as the player runs such a clip from its end to its start.
    c.speed = number(j, "speed", what, 1);
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array())
            throw SceneValueError(what + ": `tracks` expects an array, found " + shownValue(j["tracks"]));
        for (size_t t = 0; t < j["tracks"].size(); ++t) {
            const json& tj = j["tracks"][t];
            std::string at = what + ", track " + std::to_string(t);
            onlyKeys(tj, {"path", "keys"}, at);
            AnimationTrack track;
            if (tj.contains("path")) {
                if (!tj["path"].is_string())
                    throw SceneValueError(at + ": `path` expects a string, found " + shownValue(tj["path"]));
                track.path = tj["path"].get<std::string>();
            }
            // `keys` is required but may be empty; the player then leaves that track's object
            // alone.
            if (!tj.contains("keys") || !tj["keys"].is_array()) throw SceneValueError(at + " needs `keys` (an array)");
            for (size_t k = 0; k < tj["keys"].size(); ++k) {
                const json& kj = tj["keys"][k];
                std::string key = at + ", key " + std::to_string(k);
                onlyKeys(kj, {"time", "position", "rotation"}, key);
                AnimationKey ak{number(kj, "time", key, 0, true), vector(kj, "position", key),
                                vector(kj, "rotation", key)};
                // AnimationPlayer::apply scans forward for the key at t and relies on this order.
                // Equal times pass and make a jump: with keys at 0, 1 and 1, the pose moves
                // towards the second and switches to the third at t = 1.
                if (!track.keys.empty() && ak.time < track.keys.back().time)
                    throw SceneValueError(key + ": time " + std::to_string(ak.time) +
                                          " comes before the key ahead of it");
                track.keys.push_back(ak);
            }
            c.tracks.push_back(std::move(track));
        }
    }
    return c;
}

json writeClip(const AnimationClip& c, SceneWriteContext&) {
    // An array from the start, as a default json is null: a clip without tracks would write null,
    // which readClip rejects.
    json tracks = json::array();
    for (const auto& t : c.tracks) {
        json keys = json::array();
        for (const auto& k : t.keys)
            keys.push_back({{"time", k.time},
                            {"position", {k.position.x, k.position.y, k.position.z}},
                            {"rotation", {k.rotation.x, k.rotation.y, k.rotation.z}}});
        tracks.push_back({{"path", t.path}, {"keys", keys}});
    }
    return {{"name", c.name}, {"length", c.length}, {"speed", c.speed}, {"tracks", tracks}};
}

}  // namespace

void addAnimationSceneCodecs() { SceneFile::registerCodec<AnimationClip>("animation clip", readClip, writeClip); }

}  // namespace skipper
