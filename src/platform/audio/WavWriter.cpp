// WAV file output.
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hr {
namespace {
// Writes a 44-byte header followed by 16-bit samples, lowest byte first whatever the machine's own
// order. Open writes the header with zero sizes, Write appends samples and counts frames, and
// WriteHeader returns to the start to store the sizes reached so far. Close does this a last time
// before it lets go of the file.
void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xff);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xff);
}
}  // namespace

WavWriter::~WavWriter() {
    Close();
}

bool WavWriter::Open(const std::string& path, int sampleRate, int channels) {
    Close();
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) return false;
    _sampleRate = sampleRate;
    _channels = channels;
    _frames = 0;
    WriteHeader();
    return true;
}

void WavWriter::WriteHeader() {
    // Sizes saturate at the format's 4 GiB limit.
    const long long dataBytes = std::min<long long>(_frames * _channels * 2, 0xFFFFFFFFLL - 36);
    std::uint8_t h[44];
    std::copy_n("RIFF", 4, h);
    // This size counts what follows the field: the other 36 header bytes and the samples. The
    // limit above leaves room for those 36, so the sum fits 32 bits.
    Put32(h + 4, static_cast<std::uint32_t>(36 + dataBytes));
    std::copy_n("WAVEfmt ", 8, h + 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, static_cast<std::uint16_t>(_channels));
    Put32(h + 24, static_cast<std::uint32_t>(_sampleRate));
    // Bytes per second: 48000 Hz with two channels of two bytes gives 192000.
    Put32(h + 28, static_cast<std::uint32_t>(_sampleRate * _channels * 2));
    Put16(h + 32, static_cast<std::uint16_t>(_channels * 2));
    Put16(h + 34, 16);
    std::copy_n("data", 4, h + 36);
    Put32(h + 40, static_cast<std::uint32_t>(dataBytes));
    long here = std::ftell(_file);
    std::fseek(_file, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, _file);
    // Goes back to the end so that the next samples are appended. On the first call the header
    // itself leaves the file at byte 44, where samples begin.
    if (here > 44) std::fseek(_file, here, SEEK_SET);
    _framesAtHeader = _frames;
}

void WavWriter::Write(const float* interleaved, int frames) {
    if (!_file || frames <= 0) return;
    std::vector<std::uint8_t> bytes(static_cast<size_t>(frames) * _channels * 2);
    for (size_t i = 0; i < static_cast<size_t>(frames) * _channels; ++i) {
        float v = interleaved[i];
        // Only NaN differs from itself; clamp would let it through to lround, so it becomes
        // silence.
        if (!(v == v)) v = 0.0f;
        // Scaling by 32767 on both sides keeps 1.0 within 16 bits: -1.0 gives -32767 and 0.5 gives
        // 16384.
        auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        Put16(bytes.data() + 2 * i, static_cast<std::uint16_t>(s));
    }
    std::fwrite(bytes.data(), 1, bytes.size(), _file);
    _frames += frames;
    if (_frames - _framesAtHeader >= _sampleRate) WriteHeader();  // about once a second of sound
}

void WavWriter::Close() {
    if (!_file) return;
    WriteHeader();
    std::fclose(_file);
    _file = nullptr;
}

}  // namespace hr
