// Clip sampling and event delivery.
#include "platform/Animation.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/Log.h"
#include "platform/Renderers.h"
#include "platform/Scene.h"

namespace hr {

// Builds keyframed clips, samples them and plays them on a tree of objects. Play poses a clip's
// first frame at once; after that each Advance moves the time, applies the pose through Sample and
// raises the events it passed. SampleTrack finds the two keys around a time by binary search,
// which is why Track sorts them. Handlers may start or stop clips during delivery, so Play, Stop
// and the natural end of a clip bump _generation, and the delivery code compares it with a saved
// copy to notice that its clip is no longer current.
AnimationClip& AnimationClip::Track(std::string path, TrackProperty property, std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string eventName) {
    events.push_back({time, std::move(eventName)});
    return *this;
}

float StepToward(float value, float goal, float step) {
    // The min and max make the last step land on the goal: 0.9 toward 1 by 0.3 gives 1, not 1.2. A
    // negative step would move away from the goal.
    return value < goal ? std::min(goal, value + step) : std::max(goal, value - step);
}

float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Step:
            return t < 1.0f ? 0.0f : 1.0f;
        case Ease::InOut:
            return t * t * (3.0f - 2.0f * t);
        case Ease::Out:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::In:
            return t * t;
        // Overshoots and comes back: at t = 0.5, u is -0.5 and the result is 1 - 0.338 + 0.425 =
        // 1.088; at t = 1 it is 1.
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1.0f;
            float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        // Dips below the start first, to about -0.088 at t = 0.5, so a sampled value can leave the
        // range of its two keys.
        case Ease::InBack: {
            const float c1 = 1.70158f, c3 = c1 + 1.0f;
            return c3 * t * t * t - c1 * t * t;
        }
    }
    return t;
}

glm::vec3 SampleTrack(const AnimationTrack& track, float time) {
    const auto& k = track.keys;
    if (k.empty()) return glm::vec3(0.0f);
    if (time <= k.front().time) return k.front().value;
    if (time >= k.back().time) return k.back().value;
    // The checks above leave time strictly between the first and last key, so the search can't
    // return begin or end and it - 1 is valid. With keys at 0, 1 and 3 and time 2, b is the key at
    // 3, a the one at 1, and u is 0.5.
    auto it =
        std::upper_bound(k.begin(), k.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    float u = span > 0.0f ? (time - a.time) / span : 1.0f;
    float e = ApplyEase(b.ease, u);
    return a.value + (b.value - a.value) * e;
}

void AnimationPlayer::Awake() {
    scene().RegisterPlayer(this);
}

const AnimationClip* AnimationPlayer::ClipAt(int index) const {
    if (index < 0 || index >= static_cast<int>(clips.size())) return nullptr;
    return clips[index].get();
}

const AnimationClip* AnimationPlayer::FindClip(const std::string& name) const {
    for (auto& c : clips)
        if (c && c->name == name) return c.get();
    return nullptr;
}

// The first clip with the name is taken and null entries are skipped. An unknown name leaves the
// running clip playing.
bool AnimationPlayer::Play(const std::string& name) {
    for (auto& c : clips)
        if (c && c->name == name) {
            _current = c;
            _time = 0.0f;
            _fresh = true;
            ++_generation;
            Sample(*c, 0.0f);
            return true;
        }
    Debug::LogWarning("Animation clip '" + name + "' not found on " + gameObject()->GetName());
    return false;
}

bool AnimationPlayer::PlayAt(int index) {
    const AnimationClip* clip = ClipAt(index);
    return clip ? Play(clip->name) : false;
}

// The nodes keep their last pose and _time keeps its value.
void AnimationPlayer::Stop() {
    _current.reset();
    ++_generation;
}

void AnimationPlayer::Sample(const AnimationClip& clip, float time) {
    GameObject* root = gameObject();
    for (const auto& track : clip.tracks) {
        GameObject* node = track.path.empty() ? root : root->Find(track.path);
        if (!node) continue;
        glm::vec3 v = SampleTrack(track, time);
        switch (track.property) {
            case TrackProperty::Position:
                node->localPosition = v;
                break;
            case TrackProperty::Rotation:
                node->SetLocalEulerAngles(v);
                break;
            case TrackProperty::Scale:
                node->localScale = v;
                break;
            case TrackProperty::BlendShape:
                if (auto* mesh = node->GetComponent<SkinnedMeshRenderer>()) mesh->blendShapeWeight = v.x;
                break;
            case TrackProperty::Active:
                // With InOut from 0 to 1 the node switches on just past the middle of the segment;
                // with Step it switches at the key.
                node->SetActive(v.x > 0.5f);
                break;
        }
    }
}

void AnimationPlayer::Advance(float dt) {
    // The start clip is tried once, on the first Advance, and gives way to a clip that is already
    // playing by then.
    if (!_startedOnce) {
        _startedOnce = true;
        if (!_current && !playOnStart.empty()) Play(playOnStart);
    }
    if (!_current) return;
    ClipPtr clip = _current;  // keep alive while handlers run
    unsigned generation = _generation;
    float from = _time;
    float to = _time + dt * speed;
    bool includeFrom = _fresh;
    // Cleared before any event is raised: a handler that calls Play sets it again, and that value
    // must last until the new clip's first Advance.
    _fresh = false;
    // A looping clip of length 0 takes the path below, because subtracting its length would never
    // bring the time down.
    if (clip->loop && clip->length > 0.0f) {
        // Raise the events of every lap passed, then wrap; a new lap includes its time 0.
        float lapFrom = from;
        // With length 1, from 0.75 and to 2.5, this raises (0.75, 1], then [0, 1], and leaves 0.5
        // to be sampled and raised as [0, 0.5]. A time equal to the length stays on the end pose
        // and wraps in a later step.
        while (to > clip->length) {
            RaiseEvents(lapFrom, clip->length, includeFrom);
            if (_generation != generation) return;
            to -= clip->length;
            lapFrom = 0.0f;
            includeFrom = true;
        }
        _time = to;
        Sample(*clip, _time);
        RaiseEvents(lapFrom, _time, includeFrom);
        return;
    }
    _time = std::min(to, clip->length);
    Sample(*clip, _time);
    RaiseEvents(from, _time, includeFrom);
    // A handler of the last events may have started the next clip, which the reset below would
    // otherwise drop.
    if (_generation != generation) return;
    if (to >= clip->length) {
        _current.reset();  // a finished clip leaves its last pose
        ++_generation;
    }
}

void AnimationPlayer::RaiseEvents(float from, float to, bool includeFrom) {
    ClipPtr clip = _current;
    if (!clip) return;
    // Stable order: by time, then by position in the clip.
    std::vector<const AnimationEventKey*> due;
    for (const auto& e : clip->events) {
        bool after = includeFrom ? e.time >= from : e.time > from;
        if (after && e.time <= to) due.push_back(&e);
    }
    std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->time < b->time; });
    unsigned generation = _generation;
    Ref<AnimationPlayer> self(this);
    for (const AnimationEventKey* e : due) {
        // Copy the component list: a handler may add or destroy components.
        std::vector<Ref<Component>> targets;
        for (auto& c : gameObject()->Components()) targets.emplace_back(c.get());
        for (auto& t : targets)
            if (Component* c = t.Get()) c->OnAnimationEvent(e->name);
        // Checked after all targets, so when a handler plays another clip the remaining components
        // still get the current event. self is tested first so that _generation isn't read once
        // the player is gone.
        if (!self || _generation != generation) return;
    }
}

}  // namespace hr
