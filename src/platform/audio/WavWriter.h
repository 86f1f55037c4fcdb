// Writes 16-bit stereo PCM WAV files as audio is mixed; the header's sizes are kept current so a
// run that ends abruptly still leaves a readable file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace hr {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Open(const std::string& path, int sampleRate, int channels);
    // Interleaved float samples in [-1, 1]; frames of `channels` samples each.
    void Write(const float* interleaved, int frames);
    void Close();
    bool IsOpen() const { return _file != nullptr; }
    long long FramesWritten() const { return _frames; }

private:
    void WriteHeader();

    std::FILE* _file = nullptr;
    int _sampleRate = 48000;
    int _channels = 2;
    long long _frames = 0;
    long long _framesAtHeader = 0;
};

}  // namespace hr
