// Voices, groups, the command hand-over and the mixing loop.
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/audio/AudioClip.h"

namespace hr {

namespace {
// Linear up to 0.8, then bends smoothly towards 1: loud moments round off instead of cracking.
float SoftLimit(float x) {
    const float a = std::fabs(x);
    if (a <= 0.8f) return x;
    // The curve meets the straight part at 0.8 with the same slope, so there is no kink. An input
    // of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95, and no input gets past 1.
    const float y = 0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f);
    return x < 0.0f ? -y : y;
}
}  // namespace

AudioEngine& AudioEngine::Get() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : _voiceUsed(MaxVoices, false), _groupUsed(MaxGroups, false) {
    _groupGain.fill(1.0f);
    _groupTarget.fill(1.0f);
    _gameGroupGain.fill(1.0f);
}

void AudioEngine::SetDriver(Driver driver) {
    // Starting the clock afresh on the change keeps the time spent under another driver from
    // counting as one huge step in the next Tick.
    if (driver == Driver::GameTime && _driver != Driver::GameTime) {
        _lastTime = RoutineClock::Now();
        _frameRemainder = 0.0;
    }
    _driver = driver;
}

int AudioEngine::AllocateVoice() {
    for (int i = 0; i < MaxVoices; ++i)
        if (!_voiceUsed[i]) {
            _voiceUsed[i] = true;
            return i;
        }
    Debug::LogWarning("Audio: all " + std::to_string(MaxVoices) + " voices are taken; a source stays silent");
    return -1;
}

void AudioEngine::ReleaseVoice(int voice) {
    if (voice < 0 || voice >= MaxVoices) return;
    Stop(voice);  // queued before any command of the voice's next owner
    _voiceUsed[voice] = false;
}

int AudioEngine::AllocateGroup() {
    for (int i = 0; i < MaxGroups; ++i)
        if (!_groupUsed[i]) {
            _groupUsed[i] = true;
            // Goes through the usual command, so the game's copy of the gain and the mixer's
            // target both start at 1 for the new owner.
            SetGroupGain(i, 1.0f);
            return i;
        }
    Debug::LogWarning("Audio: all " + std::to_string(MaxGroups) + " mixer groups are taken");
    return -1;
}

void AudioEngine::ReleaseGroup(int group) {
    if (group < 0 || group >= MaxGroups) return;
    SetGroupGain(group, 1.0f);
    _groupUsed[group] = false;
}

// Queues a command on the game side and returns its number, which Render publishes in _appliedSeq
// once it has been applied. The mixer sees nothing until Commit moves the batch into the ring.
std::uint64_t AudioEngine::Stage(Command command) {
    // Commands of an earlier frame go out before this frame's first one, so a batch is one frame.
    long long frame = RoutineClock::Frame();
    if (frame != _stageFrame) {
        if (!_staged.empty()) Commit();
        _stageFrame = frame;
    }
    command.seq = _nextSeq++;
    _staged.push_back(command);
    return command.seq;
}

std::uint64_t AudioEngine::Play(int voice, const std::shared_ptr<AudioClip>& clip, bool loop, float volume,
                                int group) {
    if (voice < 0 || voice >= MaxVoices || !clip) return 0;
    // Commands and voices carry the clip as a raw pointer, so the engine keeps a shared pointer to
    // hold it alive for the mixer. The set keeps a clip that is played again from being added
    // twice.
    if (_retainedSet.insert(clip.get()).second) _retained.push_back(clip);
    _heard[voice] = {clip.get(), group, volume};
    // The stream is made before the command is staged, so a clip loud enough to hear is ready when
    // the mixer starts it.
    PrepareIfHeard(voice);
    Command c;
    c.op = Op::Play;
    c.voice = voice;
    c.clip = clip.get();
    c.loop = loop;
    c.value = volume;
    c.other = group;
    return Stage(c);
}

std::uint64_t AudioEngine::Stop(int voice) {
    if (voice < 0 || voice >= MaxVoices) return 0;
    // Forgetting the clip keeps later volume or group changes from preparing a stream for a
    // stopped voice.
    _heard[voice] = {};
    Command c;
    c.op = Op::Stop;
    c.voice = voice;
    return Stage(c);
}

std::uint64_t AudioEngine::SetPosition(int voice, long long frame) {
    if (voice < 0 || voice >= MaxVoices) return 0;
    Command c;
    c.op = Op::SetPosition;
    c.voice = voice;
    c.frame = frame;
    return Stage(c);
}

std::uint64_t AudioEngine::SyncPosition(int voice, int fromVoice) {
    if (voice < 0 || voice >= MaxVoices || fromVoice < 0 || fromVoice >= MaxVoices) return 0;
    Command c;
    c.op = Op::Sync;
    c.voice = voice;
    c.other = fromVoice;
    return Stage(c);
}

std::uint64_t AudioEngine::SetVoiceParams(int voice, bool loop, float volume, int group) {
    if (voice < 0 || voice >= MaxVoices) return 0;
    Command c;
    c.op = Op::Params;
    c.voice = voice;
    c.loop = loop;
    c.value = volume;
    c.other = group;
    _heard[voice].group = group;
    _heard[voice].volume = volume;
    PrepareIfHeard(voice);
    return Stage(c);
}

void AudioEngine::PrepareIfHeard(int voice) {
    // A layer that loops below hearing (music waiting for its fade-in) costs no synthesis until then.
    constexpr float kHeard = 1e-3f;  // -60 dB
    Heard& h = _heard[voice];
    if (!h.clip || h.clip->IsReady()) return;
    // A group outside the range counts as gain 1, as in Render. A volume of 0.01 in a group at
    // 0.05 gives 0.0005 and leaves the clip unprepared; raising the group to 0.5 gives 0.005 and
    // prepares it.
    float gain = h.group >= 0 && h.group < MaxGroups ? _gameGroupGain[h.group] : 1.0f;
    if (h.volume * gain >= kHeard) const_cast<AudioClip*>(h.clip)->Prepare();
}

void AudioEngine::SetGroupGain(int group, float gain) {
    if (group < 0 || group >= MaxGroups) return;
    Command c;
    c.op = Op::GroupGain;
    c.other = group;
    c.value = std::max(0.0f, gain);
    // Must be set before the loop, because PrepareIfHeard reads it to decide which voices of the
    // group have become audible.
    _gameGroupGain[group] = c.value;
    for (int v = 0; v < MaxVoices; ++v)
        if (_heard[v].group == group) PrepareIfHeard(v);
    Stage(c);
}

bool AudioEngine::PublishedPlaying(int voice) const {
    return voice >= 0 && voice < MaxVoices && _pubPlaying[voice].load(std::memory_order_relaxed);
}

long long AudioEngine::PublishedPosition(int voice) const {
    return voice >= 0 && voice < MaxVoices ? _pubPosition[voice].load(std::memory_order_relaxed) : 0;
}

// Moves the staged commands to the mixer all together or not at all. A batch that does not fit
// stays staged, and later commands join it in order; the warning comes once until a commit
// succeeds.
void AudioEngine::Commit() {
    if (_staged.empty()) return;
    if (!_ring.HasRoom(_staged.size())) {
        // The mixer is not draining (device stalled): keep the batch whole for the next try.
        if (!_ringFullLogged) Debug::LogWarning("Audio: the mixer is not keeping up; commands wait");
        _ringFullLogged = true;
        return;
    }
    for (const Command& c : _staged) _ring.Write(c);
    _ring.Publish();
    _staged.clear();
    _ringFullLogged = false;
}

void AudioEngine::Tick() {
    long long frame = RoutineClock::Frame();
    // Several calls in one frame count once, so time is not advanced twice.
    if (frame == _tickFrame) return;
    _tickFrame = frame;
    // Comes before the render below, which drains the ring and so applies this frame's commands
    // before positions move.
    Commit();
    if (_driver == Driver::GameTime) {
        double now = RoutineClock::Now();
        double dt = now - _lastTime;
        _lastTime = now;
        if (dt < 0.0) dt = 0.0;  // a new scene restarts its clock
        // The fraction of a frame is carried over so positions do not drift. Steps worth 480.48
        // frames give 480, 480 and then 481, with 0.44 left over.
        double frames = dt * AudioClip::SampleRate + _frameRemainder;
        long long whole = static_cast<long long>(frames);
        _frameRemainder = frames - static_cast<double>(whole);
        // Without an output nothing is heard: only positions move, however long the step.
        do {
            // Render takes an int, so a very long step is split into pieces that fit.
            int step = static_cast<int>(std::min<long long>(whole, 1 << 30));
            Render(nullptr, step);  // also applies the commands when no time passed
            whole -= step;
        } while (whole > 0);
    }
}

// Restores the rule the mixing loop relies on: a playing voice has a clip with frames and a
// position inside it. In a clip of 48000 frames, position 100000 becomes 4000 when looping;
// without a loop the voice stops at 0.
void AudioEngine::Normalize(Voice& v) {
    if (!v.clip || v.clip->Frames() <= 0) {
        v.playing = false;
        v.position = 0;
        return;
    }
    if (v.position < 0) v.position = 0;
    if (v.position >= v.clip->Frames()) {
        if (v.loop && v.playing) {
            v.position %= v.clip->Frames();
        } else {
            v.playing = false;
            v.position = 0;
        }
    }
}

void AudioEngine::Apply(const Command& c) {
    _lastApplied = c.seq;
    // A group command carries its index in other and sets no voice, so it must return before
    // _voices is indexed.
    if (c.op == Op::GroupGain) {
        _groupTarget[c.other] = c.value;
        return;
    }
    Voice& v = _voices[c.voice];
    switch (c.op) {
        case Op::Play:
            v.clip = c.clip;
            v.loop = c.loop;
            v.volume = c.value;
            v.group = c.other;
            // Play starts from the beginning, so a SetPosition or SyncPosition for the new clip
            // has to be queued after it.
            v.position = 0;
            v.playing = true;
            Normalize(v);
            break;
        case Op::Stop:
            v.playing = false;
            v.position = 0;
            break;
        case Op::SetPosition:
            v.position = c.frame;
            if (!v.playing)
                v.position = std::max(0LL, c.frame);
            else
                Normalize(v);
            break;
        case Op::Sync: {
            const Voice& from = _voices[c.other];
            // A stopped source counts as position 0. Normalize then fits the position to this
            // voice's own clip, which may be shorter than the source's.
            v.position = from.playing ? from.position : 0;
            if (v.playing) Normalize(v);
            break;
        }
        case Op::Params:
            v.loop = c.loop;
            v.volume = c.value;
            v.group = c.other;
            break;
        case Op::GroupGain:
            break;
    }
}

// Applies all published commands, then adds each playing voice into the buffer. With a null out it
// only moves positions, and with 0 frames it still applies commands.
void AudioEngine::Render(float* out, int frames, bool waitForClips) {
    _ring.Drain([this](const Command& c) { Apply(c); });
    if (frames < 0) frames = 0;
    if (out) std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));

    if (waitForClips)
        for (Voice& v : _voices)
            if (v.playing && v.clip && !v.clip->IsReady()) const_cast<AudioClip*>(v.clip)->WaitReady();

    constexpr float kScale = 1.0f / 32768.0f;
    for (Voice& v : _voices) {
        if (!v.playing || !v.clip) continue;
        const long long length = v.clip->Frames();
        // Both pointers stay null without an output or while a clip is not ready. The voice still
        // advances in silence, so it keeps time with the others.
        const std::int16_t* data = out ? v.clip->Data() : nullptr;
        AudioStream* stream = out ? v.clip->Stream() : nullptr;
        float g0 = 1.0f, g1 = 1.0f;
        if (v.group >= 0 && v.group < MaxGroups) {
            g0 = _groupGain[v.group];
            g1 = _groupTarget[v.group];
        }
        // The group's gain ramps over the buffer so fades do not click.
        const float slope = frames > 0 ? (g1 - g0) / static_cast<float>(frames) : 0.0f;
        // A silent voice only moves on: a stream skipped here starts afresh where it is heard again.
        const bool audible = (g0 > 0.0f || g1 > 0.0f) && v.volume > 0.0f;
        int done = 0;
        while (done < frames && v.playing) {
            if (!data && !stream && v.loop) {
                // With nothing to read, a loop jumps ahead in one step however long the request.
                // From 47000 in a clip of 48000 frames, 3000 more land on 2000. The length cannot
                // be 0 here, because Normalize stops empty clips.
                v.position = (v.position + (frames - done)) % length;
                break;
            }
            // Each run ends at the buffer's end or the clip's end, whichever comes first, so a
            // short loop goes round several times within one buffer.
            long long run = std::min<long long>(frames - done, length - v.position);
            if (data && audible) {
                const std::int16_t* src = data + v.position * 2;
                float* dst = out + static_cast<size_t>(done) * 2;
                for (long long i = 0; i < run; ++i) {
                    // The ramp counts from the start of the buffer, not of the run, so it goes on
                    // evenly across a loop point. Fading from 1 to 0 over 480 frames, the first
                    // frame gets 479/480 and the last gets 0.
                    float gain = v.volume * (g0 + slope * static_cast<float>(done + i + 1));
                    dst[2 * i] += static_cast<float>(src[2 * i]) * kScale * gain;
                    dst[2 * i + 1] += static_cast<float>(src[2 * i + 1]) * kScale * gain;
                }
            } else if (stream && audible) {
                for (long long at = 0; at < run;) {
                    // A stream writes into the fixed scratch block, so a longer run is fetched in
                    // pieces of at most StreamBlock frames. It overwrites that block, and the loop
                    // below adds the result to the mix.
                    const int n = static_cast<int>(std::min<long long>(StreamBlock, run - at));
                    stream->Render(v.position + at, _streamBlock.data(), n);
                    const float* src = _streamBlock.data();
                    float* dst = out + static_cast<size_t>(done + at) * 2;
                    for (int i = 0; i < n; ++i) {
                        float gain = v.volume * (g0 + slope * static_cast<float>(done + at + i + 1));
                        dst[2 * i] += src[2 * i] * gain;
                        dst[2 * i + 1] += src[2 * i + 1] * gain;
                    }
                    at += n;
                }
            }
            v.position += run;
            done += static_cast<int>(run);
            if (v.position >= length) {
                if (v.loop) {
                    v.position = 0;
                } else {
                    v.playing = false;
                    v.position = 0;
                }
            }
        }
    }
    // Done after all the voices, since voices that share a group must ramp from the same starting
    // gain. The next buffer begins where this ramp ended.
    for (int g = 0; g < MaxGroups; ++g) _groupGain[g] = _groupTarget[g];
    if (out)
        for (int i = 0; i < frames * 2; ++i) out[i] = SoftLimit(out[i]);

    for (int i = 0; i < MaxVoices; ++i) {
        _pubPosition[i].store(_voices[i].position, std::memory_order_relaxed);
        _pubPlaying[i].store(_voices[i].playing, std::memory_order_relaxed);
    }
    // Stored last with release order: a reader that loads this number with acquire order also sees
    // positions and playing flags at least as new as that command.
    _appliedSeq.store(_lastApplied, std::memory_order_release);
}

}  // namespace hr
