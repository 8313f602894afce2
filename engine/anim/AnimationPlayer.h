#pragma once
// Plays named clips of keyframed local poses on its object and its children. One clip plays at a
// time: play(name) stops the one playing and starts the named one from its beginning. The clip
// advances with the scaled frame time (so it stands still while time is stopped) and ends on its
// last pose. Colliders on animated children move with them at the next physics step.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"

namespace skipper {

class AnimationPlayer final : public Behaviour {
public:
    std::vector<AnimationClip> clips;
    std::string playOnStart;  // a clip to start when the player starts; "" for none

    // Adds a clip, or replaces the one of the same name.
    void addClip(AnimationClip clip);
    bool hasClip(std::string_view name) const;
    // The clip of that name; throws ReferenceFault naming the player if there is none.
    AnimationClip& clip(std::string_view name);
    float speed(std::string_view name) { return clip(name).speed; }
    void setSpeed(std::string_view name, float s) { clip(name).speed = s; }

    // Throws ReferenceFault if the clip is missing or one of its paths names no child.
    void play(const std::string& name);
    void stop();
    bool isPlaying() const { return !playing_.empty(); }
    bool isPlaying(std::string_view name) const { return !playing_.empty() && playing_ == name; }
    const std::string& playingClip() const { return playing_; }
    // Seconds into the playing clip, in clip time (already multiplied by its speed).
    float time() const { return time_; }

    void onStart() override;
    void onFrame() override;

private:
    void apply(const AnimationClip& c, float t);
    std::string playing_;
    float time_ = 0;
    std::vector<Handle<SceneObject>> targets_;  // per track of the playing clip
};

}  // namespace skipper
