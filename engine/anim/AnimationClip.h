#pragma once
// A clip of keyframed local poses, as scene data describes it: each track drives one object
// (a child path such as "Hinge/Ramp", or "" for the player's own object); each key holds a time,
// a local position and a local rotation as Euler degrees (z, then x, then y). Between keys the
// position moves linearly and the rotation turns along the shortest arc.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace skipper {

struct AnimationKey {
    float time = 0;  // seconds from the clip's start, at speed 1
    glm::vec3 position{0};
    glm::vec3 rotation{0};  // Euler degrees
};

struct AnimationTrack {
    std::string path;                // "" for the player's object; "A/B" for child B of child A
    std::vector<AnimationKey> keys;  // in time order
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds at speed 1
    float speed = 1;   // playback rate; 0.1 makes the clip take ten times its length
    std::vector<AnimationTrack> tracks;
};

}  // namespace skipper
