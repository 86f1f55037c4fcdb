// The mixer core: voices (one per audio source), output groups with gains, and the hand-over between
// the game thread and whoever mixes (the SDL audio callback, the WAV writer, or game time when there is
// no output). The game thread stages commands; a frame's commands reach the mixer together, so sources
// started in one frame start on the same sample. The mixer publishes positions back through atomics.
// Nothing on the mixing side locks or allocates.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/audio/AudioCommandRing.h"

namespace hr {

class AudioClip;

class AudioEngine {
public:
    static constexpr int MaxVoices = 256;
    static constexpr int MaxGroups = 64;

    static AudioEngine& Get();

    // Who runs the mixing: game time (no output; voices advance with the scene's clock and nothing is
    // heard) or an output (device callback or WAV writer) that calls Render.
    enum class Driver { GameTime, Output };
    void SetDriver(Driver driver);
    Driver GetDriver() const { return _driver; }

    // Game thread. Ids are -1 when the pool is used up (the source then stays silent).
    int AllocateVoice();
    void ReleaseVoice(int voice);
    int AllocateGroup();
    void ReleaseGroup(int group);

    // Each returns the sequence number of its command; a source's reads come from the mixer once
    // IsApplied says that its last command has been mixed.
    std::uint64_t Play(int voice, const std::shared_ptr<AudioClip>& clip, bool loop, float volume, int group);
    std::uint64_t Stop(int voice);
    std::uint64_t SetPosition(int voice, long long frame);
    // Sets `voice` to the position `fromVoice` has at the moment the command is mixed: exact to the sample.
    std::uint64_t SyncPosition(int voice, int fromVoice);
    std::uint64_t SetVoiceParams(int voice, bool loop, float volume, int group);
    void SetGroupGain(int group, float gain);

    bool IsApplied(std::uint64_t seq) const { return _appliedSeq.load(std::memory_order_acquire) >= seq; }
    bool PublishedPlaying(int voice) const;
    long long PublishedPosition(int voice) const;

    // Hands the staged commands to the mixer (kept staged while the ring is full).
    void Commit();
    // Once per frame from the sources: commits the last frame's commands, advances the voices on game
    // time when there is no output, and logs synthesis reports.
    void Tick();

    // Mixing side. Adds `frames` stereo frames into out (which it clears first); out may be null to
    // advance the voices only. With waitForClips, clips still being synthesized are awaited first
    // (offline mixing), otherwise they play as silence until they are ready.
    void Render(float* out, int frames, bool waitForClips = false);

private:
    AudioEngine();

    enum class Op : std::uint8_t { Play, Stop, SetPosition, Sync, Params, GroupGain };
    struct Command {
        Op op = Op::Stop;
        bool loop = false;
        int voice = -1;
        int other = -1;  // sync source or group
        float value = 1.0f;
        long long frame = 0;
        const AudioClip* clip = nullptr;
        std::uint64_t seq = 0;
    };
    struct Voice {
        const AudioClip* clip = nullptr;
        long long position = 0;
        float volume = 1.0f;
        int group = -1;
        bool loop = false;
        bool playing = false;
    };

    std::uint64_t Stage(Command command);
    void Apply(const Command& command);
    void Normalize(Voice& voice);
    void PrepareIfHeard(int voice);

    // Game thread.
    std::vector<Command> _staged;
    std::uint64_t _nextSeq = 1;
    long long _stageFrame = -1;
    long long _tickFrame = -1;
    double _lastTime = 0.0;
    double _frameRemainder = 0.0;
    bool _ringFullLogged = false;
    std::vector<bool> _voiceUsed;
    std::vector<bool> _groupUsed;
    std::unordered_set<const AudioClip*> _retainedSet;
    std::vector<std::shared_ptr<AudioClip>> _retained;  // clips the mixer may still read
    Driver _driver = Driver::GameTime;
    // What each voice plays as the game last set it, for synthesis on first hearing.
    struct Heard {
        const AudioClip* clip = nullptr;
        int group = -1;
        float volume = 1.0f;
    };
    std::array<Heard, MaxVoices> _heard{};
    std::array<float, MaxGroups> _gameGroupGain{};

    // Shared.
    AudioCommandRing<Command, 8192> _ring;
    std::atomic<std::uint64_t> _appliedSeq{0};
    std::array<std::atomic<long long>, MaxVoices> _pubPosition{};
    std::array<std::atomic<bool>, MaxVoices> _pubPlaying{};

    // Mixing side.
    std::array<Voice, MaxVoices> _voices{};
    std::array<float, MaxGroups> _groupGain{};
    std::array<float, MaxGroups> _groupTarget{};
    static constexpr int StreamBlock = 512;
    std::array<float, 2 * StreamBlock> _streamBlock{};
    std::uint64_t _lastApplied = 0;
};

}  // namespace hr
