// One-shot sounds made as they play.
#include "content/audio/OneShot.h"

#include <algorithm>
#include <cmath>

#include "content/audio/BlockStream.h"
#include "content/audio/Reverb.h"

namespace hr {
namespace {
constexpr int kRate = instruments::SampleRate;

// Plays a fixed score block by block: notes that begin in the block are started, the sounding
// voices are summed, then the room, the high pass with the gain, and the fades follow. Room,
// filter and voices carry state from block to block, so a block that does not follow the last one
// goes through Restart first.
class OneShotStream final : public BlockStream {
public:
    explicit OneShotStream(OneShot shot)
        : _shot(std::move(shot)),
          _gain(_shot.rawPeak > 1e-6f ? _shot.level / _shot.rawPeak : 1.0f),
          _voices(_shot.score.size()),
          _started(_shot.score.size(), false),
          _room(_shot.roomSize, _shot.roomDamping, kRate) {
        _starts.reserve(_shot.score.size());
        for (const instruments::Hit& h : _shot.score)
            _starts.push_back(std::clamp(std::llround(h.note.start * kRate), 0LL, _shot.frames));
    }

private:
    // A play from the top starts clean; after a jump the notes begun before it stay silent.
    void Restart(long long position) {
        for (size_t i = 0; i < _voices.size(); ++i) {
            _voices[i].Stop();
            // A note that starts exactly at the position is not marked, so it still plays.
            _started[i] = _starts[i] < position;
        }
        _room.Clear();
        _inPrevious[0] = _inPrevious[1] = _outPrevious[0] = _outPrevious[1] = 0.0f;
    }

    void RenderBlock(long long position, float* out, int frames) override {
        if (position != _at) Restart(position);
        _at = position + frames;
        std::fill(_left, _left + frames, 0.0f);
        std::fill(_right, _right + frames, 0.0f);
        // Each note has its own voice, summed in score order, as a whole render would add them.
        for (size_t i = 0; i < _voices.size(); ++i) {
            int offset = 0;
            if (!_started[i]) {
                if (_starts[i] >= _at) continue;
                _voices[i].Start(_shot.score[i]);
                _started[i] = true;
                // A note at frame 500 in a block from 480 is rendered 20 frames in; voices already
                // running keep offset 0.
                offset = static_cast<int>(std::max(0LL, _starts[i] - position));
            }
            if (_voices[i].Active()) _voices[i].Render(_left + offset, _right + offset, frames - offset);
        }
        _room.Process(_left, _right, frames, _shot.wet);
        float* channels[2] = {_left, _right};
        for (int ch = 0; ch < 2; ++ch) {
            // One-pole high pass at about 20 Hz.
            const float r = 0.9974f;
            float previousIn = _inPrevious[ch], previousOut = _outPrevious[ch];
            for (int i = 0; i < frames; ++i) {
                const float v = channels[ch][i];
                const float y = v - previousIn + r * previousOut;
                previousIn = v;
                previousOut = y;
                // The gain stays out of previousOut, so the filter feeds back its own unscaled
                // output.
                channels[ch][i] = y * _gain;
            }
            _inPrevious[ch] = previousIn;
            _outPrevious[ch] = previousOut;
        }
        const long long last = _shot.frames - 1;
        for (int i = 0; i < frames; ++i) {
            const long long at = position + i;
            float l = _left[i], r = _right[i];
            if (at < _shot.fadeIn) {
                const float g = static_cast<float>(at) / static_cast<float>(_shot.fadeIn);
                l *= g;
                r *= g;
            }
            // Measured from the last frame, so that one is silent: with a fade of 4800, the frame
            // 2400 before it plays at half level.
            if (last - at < _shot.fadeOut) {
                const float g = static_cast<float>(last - at) / static_cast<float>(_shot.fadeOut);
                l *= g;
                r *= g;
            }
            out[2 * i] = l;
            out[2 * i + 1] = r;
        }
    }

    // Declared first because the members below are initialised from it, after the constructor's
    // argument has been moved away.
    OneShot _shot;
    float _gain;
    std::vector<long long> _starts;
    std::vector<instruments::Voice> _voices;
    // Kept apart from Active(), so a note that has rung out is not started again.
    std::vector<bool> _started;
    Reverb _room;
    float _inPrevious[2] = {}, _outPrevious[2] = {};
    // No position from 0 up matches -1, so the first block restarts.
    long long _at = -1;
    float _left[Block] = {}, _right[Block] = {};
};
}  // namespace

std::unique_ptr<AudioStream> MakeOneShotStream(OneShot shot) {
    return std::make_unique<OneShotStream>(std::move(shot));
}

}  // namespace hr
