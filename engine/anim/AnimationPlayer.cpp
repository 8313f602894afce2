/*
 * Plays a clip in two stages. play looks up the child that each track's path names and keeps the
 * handles in targets_, in track order, so no frame has to walk a path; onFrame then advances time_
 * and has apply write the interpolated poses. playing_ holds the clip's name rather than a
 * pointer, so the list can change between frames, and an empty name means nothing plays.
 */
#include "engine/anim/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ReferenceFault.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace skipper {

void AnimationPlayer::addClip(AnimationClip c) {
    for (auto& existing : clips)
        if (existing.name == c.name) {
            existing = std::move(c);
            return;
        }
    // May move the vector's storage, so a reference taken from clip earlier no longer holds.
    clips.push_back(std::move(c));
}

bool AnimationPlayer::hasClip(std::string_view name) const {
    return std::any_of(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == name; });
}

AnimationClip& AnimationPlayer::clip(std::string_view name) {
    for (auto& c : clips)
        if (c.name == name) return c;
    std::string known;
    for (auto& c : clips) known += (known.empty() ? "" : ", ") + ("\"" + c.name + "\"");
    throw ReferenceFault(describe() + " has no clip \"" + std::string(name) + "\" (it has " +
                         (known.empty() ? std::string("none") : known) + ")");
}

void AnimationPlayer::play(const std::string& name) {
    AnimationClip& c = clip(name);
    // Filled aside and moved into targets_ only once every path has resolved, so a throw leaves
    // the clip already playing untouched.
    std::vector<Handle<SceneObject>> targets;
    for (const AnimationTrack& track : c.tracks) {
        Handle<SceneObject> at = object();
        std::string_view rest = track.path;
        while (!rest.empty()) {
            size_t slash = rest.find('/');
            std::string_view part = rest.substr(0, slash);
            if (!part.empty()) {
                Handle<SceneObject> child = at->findChild(part);
                if (!child)
                    throw ReferenceFault("clip \"" + c.name + "\" of " + describe() + ": no child \"" +
                                         std::string(part) + "\" under '" + at->name() + "' (track \"" + track.path +
                                         "\")");
                at = child;
            }
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        }
        targets.push_back(at);
    }
    targets_ = std::move(targets);
    playing_ = c.name;
    // A clip played backwards starts at its end, and onFrame finishes it at 0.
    time_ = c.speed < 0 ? c.length : 0;
}

void AnimationPlayer::stop() {
    playing_.clear();
    targets_.clear();
    time_ = 0;
}

void AnimationPlayer::onStart() {
    if (!playOnStart.empty()) play(playOnStart);
}

void AnimationPlayer::onFrame() {
    if (playing_.empty()) return;
    if (!hasClip(playing_)) {  // removed from the list while it played
        stop();
        return;
    }
    const AnimationClip& c = clip(playing_);
    // At speed 0.1 a frame of 0.02 s adds 0.002, so a clip of length 1 takes 500 frames.
    time_ += Time::deltaTime() * c.speed;
    bool done = c.speed >= 0 ? time_ >= c.length : time_ <= 0;
    time_ = std::clamp(time_, 0.0f, std::max(c.length, 0.0f));
    // Comes before stop, which empties targets_ and would leave the last pose unset.
    apply(c, time_);
    if (done) stop();
}

void AnimationPlayer::apply(const AnimationClip& c, float t) {
    for (size_t i = 0; i < c.tracks.size() && i < targets_.size(); ++i) {
        const auto& keys = c.tracks[i].keys;
        SceneObject* o = targets_[i].get();
        if (!o || keys.empty()) continue;
        // The last key at or before t, and the one after it.
        size_t k = 0;
        while (k + 1 < keys.size() && keys[k + 1].time <= t) ++k;
        // With keys at 0, 1 and 3 and t = 1.5, k is 1 and f is 0.5 / 2 = 0.25. Past the last key b
        // is a, the span is 0 and the pose holds. Of keys sharing a time, the last one wins once t
        // reaches it.
        const AnimationKey& a = keys[k];
        const AnimationKey& b = k + 1 < keys.size() ? keys[k + 1] : a;
        float span = b.time - a.time;
        float f = span > 0 ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 0.0f;
        if (t < a.time) f = 0;
        glm::quat qa = Transform::quatFromEuler(a.rotation), qb = Transform::quatFromEuler(b.rotation);
        o->transform().setLocalPosition(glm::mix(a.position, b.position, f));
        o->transform().setLocalRotation(glm::slerp(qa, qb, f));
    }
}

}  // namespace skipper

SKIPPER_TYPE(skipper::AnimationPlayer, "AnimationPlayer") {
    using skipper::AnimationPlayer;
    type.base<skipper::Behaviour>();
    type.field("clips", &AnimationPlayer::clips);
    type.field("playOnStart", &AnimationPlayer::playOnStart);
    type.op("play", &AnimationPlayer::play);
    type.op("stop", &AnimationPlayer::stop);
}
