// Mixer groups and their decibel parameters.
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioEngine.h"

namespace hr {

// Keeps groups as ids from the engine's pool, and each parameter as a decibel level with the ids
// of the groups that follow it. AddGroup ties a group to a parameter, and SetFloat later sends the
// level, turned into a linear gain, to the tied groups. The stored level stays in decibels after
// clamping, which is what GetFloat returns.
AudioMixer::AudioMixer(std::string name) : _name(std::move(name)) {}

AudioMixer::~AudioMixer() {
    for (const AudioMixerGroup& g : _groups) AudioEngine::Get().ReleaseGroup(g.id);
}

float AudioMixer::DecibelsToGain(float decibels) {
    if (!(decibels > MinDecibels)) return 0.0f;  // also NaN
    // Twenty decibels are a factor of ten in amplitude: 0 dB gives 1, -20 dB gives 0.1, and the 20
    // dB cap gives 10.
    return std::pow(10.0f, std::min(decibels, MaxDecibels) / 20.0f);
}

AudioMixerGroup AudioMixer::AddGroup(const std::string& name, const std::string& volumeParameter,
                                     float initialDb) {
    AudioMixerGroup group;
    group.id = AudioEngine::Get().AllocateGroup();
    group.name = name;
    // With the pool used up the caller gets a named group with id -1, and neither group nor
    // parameter is stored.
    if (group.id < 0) return group;
    _groups.push_back(group);
    if (!volumeParameter.empty()) {
        auto [it, added] = _parameters.try_emplace(volumeParameter);
        // A parameter that already exists keeps its level, and the new group takes that level
        // instead of initialDb.
        if (added) it->second.decibels = std::clamp(initialDb, MinDecibels, MaxDecibels);
        it->second.groups.push_back(group.id);
        AudioEngine::Get().SetGroupGain(group.id, DecibelsToGain(it->second.decibels));
    }
    return group;
}

AudioMixerGroup AudioMixer::FindGroup(const std::string& name) const {
    for (const AudioMixerGroup& g : _groups)
        if (g.name == name) return g;
    // The default group has id -1, so IsSet tells the caller that nothing matched.
    return {};
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end() || std::isnan(decibels)) return false;
    it->second.decibels = std::clamp(decibels, MinDecibels, MaxDecibels);
    for (int id : it->second.groups) AudioEngine::Get().SetGroupGain(id, DecibelsToGain(it->second.decibels));
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end()) return false;
    decibels = it->second.decibels;
    return true;
}

}  // namespace hr
