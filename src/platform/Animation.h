// Keyframed clips and the player that samples them on nodes below its object and raises their events.
//
// Event rules: events fire in time order, those at the same moment in clip order; each handler runs
// to its end before the next event is raised; a frame longer than the clip raises every event it
// passes. Intervals are half-open (previous, now], with the first frame after Play covering [0, now],
// so no event fires twice and none is skipped, also across a loop wrap. A handler that plays another
// clip on the same player ends the delivery of the old clip's events.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace hr {

enum class TrackProperty { Position, Rotation /* Euler degrees */, Scale, BlendShape /* 0..100 */, Active };
enum class Ease { Linear, Step, InOut, Out, In, OutBack, InBack };

struct Keyframe {
    float time = 0.0f;
    glm::vec3 value{0.0f};    // BlendShape and Active use x
    Ease ease = Ease::InOut;  // easing of the segment that ends at this key
};

struct AnimationTrack {
    std::string path;  // node below the player's object, "" for the object itself, "a/b" for deeper nodes
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;  // sorted by time
};

struct AnimationEventKey {
    float time = 0.0f;
    std::string name;  // delivered to OnAnimationEvent of the player's object's components
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEventKey> events;  // kept in clip order; the player sorts by time stably

    AnimationClip& Track(std::string path, TrackProperty property, std::vector<Keyframe> keys);
    AnimationClip& Event(float time, std::string name);
};
using ClipPtr = std::shared_ptr<const AnimationClip>;

float ApplyEase(Ease ease, float t);
// `value` moved toward `goal` by at most `step`, never past it (fades at a steady speed).
float StepToward(float value, float goal, float step);
glm::vec3 SampleTrack(const AnimationTrack& track, float time);

class SkinnedMeshRenderer;

class AnimationPlayer : public Component {
public:
    void Awake() override;

    // Clips in their listed order.
    std::vector<ClipPtr> clips;
    // Clip started when the player becomes active for the first time (none when empty).
    std::string playOnStart;

    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying() const { return _current != nullptr; }
    bool IsPlaying(const std::string& name) const { return _current && _current->name == name; }
    const AnimationClip* CurrentClip() const { return _current.get(); }
    float CurrentTime() const { return _time; }
    int ClipCount() const { return static_cast<int>(clips.size()); }
    const AnimationClip* ClipAt(int index) const;
    const AnimationClip* FindClip(const std::string& name) const;
    // Plays by listed index; false for an index outside the list.
    bool PlayAt(int index);
    // Speed multiplier of playback.
    float speed = 1.0f;

    // Called by the scene's animation phase.
    void Advance(float dt);
    // Applies the clip's tracks at a time without raising events.
    void Sample(const AnimationClip& clip, float time);

private:
    void RaiseEvents(float from, float to, bool includeFrom);
    ClipPtr _current;
    float _time = 0.0f;
    bool _fresh = false;  // first advance after Play includes time 0
    unsigned _generation = 0;
    bool _startedOnce = false;
};

}  // namespace hr
