// An audio mixer: output groups that sources route into, and named float parameters in decibels
// that set the groups' levels ("Track1Volume" sets the group of layer 1). Scene data builds one per
// audio set; its groups go back to the engine's pool when it is destroyed.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hr {

// A source's output: a group of a mixer, or none (straight to the output at full level).
struct AudioMixerGroup {
    int id = -1;
    std::string name;
    bool IsSet() const { return id >= 0; }
};

class AudioMixer {
public:
    static constexpr float MinDecibels = -80.0f;  // at or below: silent
    static constexpr float MaxDecibels = 20.0f;

    explicit AudioMixer(std::string name);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& Name() const { return _name; }

    // A new group; with a parameter name its level follows that parameter (created at initialDb
    // when new; several groups may share one parameter).
    AudioMixerGroup AddGroup(const std::string& name, const std::string& volumeParameter = "",
                             float initialDb = 0.0f);
    AudioMixerGroup FindGroup(const std::string& name) const;

    // False for an unknown parameter or a value that is not a number; levels are clamped to
    // [MinDecibels, MaxDecibels].
    bool SetFloat(const std::string& parameter, float decibels);
    bool GetFloat(const std::string& parameter, float& decibels) const;
    bool HasParameter(const std::string& parameter) const { return _parameters.count(parameter) > 0; }

    static float DecibelsToGain(float decibels);

private:
    struct Parameter {
        float decibels = 0.0f;
        std::vector<int> groups;
    };
    std::string _name;
    std::vector<AudioMixerGroup> _groups;
    std::map<std::string, Parameter> _parameters;
};

}  // namespace hr
