// Helpers of the audio tests: small clips with recognisable samples, a WAV reader and level measures.
#pragma once
#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hr::test {

// Left channel counts up 2 per frame (frame i holds 2 * i) and right is silent, or the other way round.
inline std::shared_ptr<AudioClip> RampClip(int frames, bool left = true) {
    // Two int16 values per frame, interleaved and zero-filled, so the channel the loop skips stays
    // silent.
    std::vector<std::int16_t> s(static_cast<size_t>(frames) * 2, 0);
    // Values fit int16 up to frame 16383, which holds 32766; frame 16384 would wrap to -32768.
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(2 * i + (left ? 0 : 1))] = static_cast<std::int16_t>(2 * i);
    return AudioClip::FromInt16("ramp", s);
}

// A fraction of a frame is cut off, and both channels hold the same value.
inline std::shared_ptr<AudioClip> ConstantClip(double seconds, float value) {
    auto frames = static_cast<size_t>(seconds * AudioClip::SampleRate);
    return AudioClip::FromFloat("constant", std::vector<float>(frames * 2, value));
}

struct Wav {
    bool ok = false;
    std::string error;
    int channels = 0, sampleRate = 0, bits = 0, format = 0;
    std::uint32_t riffSize = 0, dataSize = 0;
    std::uintmax_t fileSize = 0;
    std::vector<std::int16_t> samples;  // interleaved

    // Zero channels, as in a header that was never read, gives 0 instead of a division by zero.
    long long Frames() const { return channels ? static_cast<long long>(samples.size()) / channels : 0; }
    // Samples as the mixer wrote them (int16 of the float output).
    std::int16_t At(long long frame, int channel) const {
        // Frame 3, channel 1 of a stereo file is index 7. There is no range check, so callers stay
        // below Frames().
        return samples[static_cast<size_t>(frame * channels + channel)];
    }
    // Pools all channels into one level over the half-open range [from, to).
    double Rms(double fromSeconds, double toSeconds) const {
        long long a = static_cast<long long>(fromSeconds * sampleRate),
                  b = static_cast<long long>(toSeconds * sampleRate);
        // A window that runs past the end is measured over the part that exists.
        b = std::min(b, Frames());
        double sum = 0.0;
        long long n = 0;
        for (long long f = a; f < b; ++f)
            for (int c = 0; c < channels; ++c) {
                // Full scale is 32767 here, so a sample of 32767 counts as 1.0.
                double v = At(f, c) / 32767.0;
                sum += v * v;
                ++n;
            }
        // An empty window reads as silence rather than dividing by zero.
        return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
    }
};

// Bytes 44 AC 00 00 give 44100. The top byte is made unsigned before its shift, since a value of
// 0x80 or more would not fit a signed int.
inline std::uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline Wav ReadWav(const std::string& path) {
    Wav w;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    w.fileSize = bytes.size();
    // A file that could not be opened yields no bytes and ends here too.
    if (bytes.size() < 44) {
        w.error = "shorter than a header";
        return w;
    }
    const unsigned char* h = bytes.data();
    // The tags are looked for at fixed offsets, so a file with another chunk ahead of its data is
    // refused.
    if (std::string(h, h + 4) != "RIFF" || std::string(h + 8, h + 16) != "WAVEfmt " ||
        std::string(h + 36, h + 40) != "data") {
        w.error = "bad chunk tags";
        return w;
    }
    w.riffSize = Le32(h + 4);
    w.format = Le16(h + 20);
    w.channels = Le16(h + 22);
    w.sampleRate = static_cast<int>(Le32(h + 24));
    w.bits = Le16(h + 34);
    w.dataSize = Le32(h + 40);
    // At 48000 Hz, stereo and 16 bits, the byte rate must be 192000 and the block align 4.
    if (Le32(h + 28) != static_cast<std::uint32_t>(w.sampleRate * w.channels * w.bits / 8) ||
        Le16(h + 32) != w.channels * w.bits / 8) {
        w.error = "inconsistent byte rate or block align";
        return w;
    }
    // The smaller of the declared and the present size counts, so a truncated file is not read
    // past its end.
    size_t n = std::min<size_t>(w.dataSize, bytes.size() - 44) / 2;
    w.samples.resize(n);
    for (size_t i = 0; i < n; ++i) w.samples[i] = static_cast<std::int16_t>(Le16(h + 44 + 2 * i));
    w.ok = true;
    return w;
}

// The process id keeps test processes running side by side apart; the same name within one process
// gives the same path.
inline std::string TempWav(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("highrise_audio_" + name + "_" + std::to_string(::getpid()) + ".wav"))
        .string();
}

}  // namespace hr::test
