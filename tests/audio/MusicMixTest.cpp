// The music as a player hears it: headless runs of the real binary write their mix with --audio-wav,
// and the measures below are taken on those files. A run whose every layer is raised as the first
// board grows (each threshold at 1 block) is compared with one that keeps layer 1 alone (both are
// identical until then), and with one that places a piece once the full mix plays.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <string>

#include "audio/AudioTestSupport.h"
#include "support/BinaryRun.h"

using namespace hr::test;
namespace fs = std::filesystem;

namespace {
constexpr double kPi = 3.14159265358979323846;

// Runs a script with --audio-wav and reads the file back.
Wav RunWav(const std::string& name, const std::string& script, int seed, bool allLayers) {
    const fs::path dir = fs::temp_directory_path() / ("highrise_mix_" + name + "_" + std::to_string(seed) +
                                                      "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    std::string command = std::string(HIGHRISE_BINARY) + " --script " + (dir / "script.txt").string() +
                          " --data-dir " + (dir / "data").string() + " --seed " + std::to_string(seed) +
                          " --set TutorialManager.noTutorials=true --audio-wav " + (dir / "mix.wav").string();
    if (allLayers)
        for (int n = 2; n <= 9; ++n) command += " --set AudioManager.Track" + std::to_string(n) + "At=1";
    auto run = hr::test_support::RunCommand(command + " >/dev/null 2>&1");
    EXPECT_EQ(run.exitCode, 0) << command;
    Wav w = ReadWav((dir / "mix.wav").string());
    fs::remove_all(dir);
    return w;
}

// First frame at which two mixes differ: the moment the runs took different turns.
long long Divergence(const Wav& a, const Wav& b) {
    const long long n = std::min(a.Frames(), b.Frames());
    for (long long f = 0; f < n; ++f)
        if (a.At(f, 0) != b.At(f, 0) || a.At(f, 1) != b.At(f, 1)) return f;
    return n;
}

double Correlation(const Wav& w, long long from, long long to) {
    double sl = 0, sr = 0, sll = 0, srr = 0, slr = 0;
    const double n = static_cast<double>(to - from);
    for (long long f = from; f < to; ++f) {
        const double l = w.At(f, 0), r = w.At(f, 1);
        sl += l;
        sr += r;
        sll += l * l;
        srr += r * r;
        slr += l * r;
    }
    const double cov = slr - sl * sr / n, vl = sll - sl * sl / n, vr = srr - sr * sr / n;
    return cov / std::sqrt(vl * vr + 1e-9);
}

double Db(double rms) {
    return 20.0 * std::log10(rms + 1e-12);
}

// RMS of the 1-4 kHz band over [from, to): two second-order high passes at 1 kHz and two low
// passes at 4 kHz, started half a second early so the filters have settled.
double BandRms(const Wav& w, long long from, long long to) {
    struct Biquad {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        Biquad(bool highPass, double hz, int rate) {
            const double o = 2.0 * kPi * hz / rate, c = std::cos(o), alpha = std::sin(o) / (2.0 * 0.7071);
            const double a0 = 1.0 + alpha;
            b0 = (highPass ? (1.0 + c) : (1.0 - c)) / 2.0 / a0;
            b1 = (highPass ? -(1.0 + c) : (1.0 - c)) / a0;
            b2 = b0;
            a1 = -2.0 * c / a0;
            a2 = (1.0 - alpha) / a0;
        }
        double operator()(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    const long long start = std::max(0LL, from - w.sampleRate / 2);
    double sum = 0.0;
    long long count = 0;
    for (int c = 0; c < 2; ++c) {
        Biquad f[4] = {{true, 1000, w.sampleRate},
                       {true, 1000, w.sampleRate},
                       {false, 4000, w.sampleRate},
                       {false, 4000, w.sampleRate}};
        for (long long i = start; i < to; ++i) {
            double v = w.At(i, c) / 32768.0;
            for (Biquad& b : f) v = b(v);
            if (i >= from) {
                sum += v * v;
                ++count;
            }
        }
    }
    return std::sqrt(sum / static_cast<double>(std::max(1LL, count)));
}

struct Mixes {
    Wav layerOne, full, placed;
    long long layersRaised = 0, placedAt = 0;
};

Mixes RunMixes(int seed) {
    const std::string start = "settle\nbutton start\nsettle\n";
    // The three runs side by side: each synthesizes its audio set, which is slow in a sanitizer build.
    auto one = std::async(std::launch::async, RunWav, "one", start + "seconds 10\nquit\n", seed, false);
    auto full =
        std::async(std::launch::async, RunWav, "full", start + "seconds 7\nseconds 2\nquit\n", seed, true);
    auto placed = std::async(std::launch::async, RunWav, "placed",
                             start + "seconds 7\nplace 1 1\nseconds 2\nquit\n", seed, true);
    Mixes m;
    m.layerOne = one.get();
    m.full = full.get();
    m.placed = placed.get();
    m.layersRaised = Divergence(m.layerOne, m.full);
    m.placedAt = Divergence(m.full, m.placed);
    return m;
}
}  // namespace

// Seeds 1 and 5 pick the two audio sets.
class MusicMix : public ::testing::TestWithParam<int> {};

TEST_P(MusicMix, LayersComeInGraduallyIntoAWideMixThatLeavesRoomForEffects) {
    Mixes m = RunMixes(GetParam());
    for (const Wav* w : {&m.layerOne, &m.full, &m.placed}) ASSERT_TRUE(w->ok) << w->error;
    const long long second = m.full.sampleRate;
    ASSERT_GT(m.layersRaised, second);
    ASSERT_LT(m.layersRaised, m.layerOne.Frames() - 7 * second);
    // The fade from -80 dB to 0 dB takes 4 s: the full mix plays from then on.
    ASSERT_GT(m.placedAt, m.layersRaised + 5 * second);

    const long long fullFrom = m.layersRaised + 4 * second + second / 2;
    // Layer 1 alone, once the intro and the game's start sound have rung out.
    const double aloneRms = m.layerOne.Rms(5.0, static_cast<double>(m.layerOne.Frames()) / second);
    const double fullRms =
        m.full.Rms(static_cast<double>(fullFrom) / second, static_cast<double>(m.placedAt) / second);
    std::cout << "seed " << GetParam() << ": layer 1 " << Db(aloneRms) << " dB, full mix " << Db(fullRms)
              << " dB\n";
    // The raised layers are heard: the full mix is clearly louder than layer 1 alone.
    EXPECT_GT(Db(fullRms) - Db(aloneRms), 2.0);

    const double corrAlone = Correlation(m.layerOne, 5 * second, m.layerOne.Frames());
    const double corrFull = Correlation(m.full, fullFrom, m.placedAt);
    std::cout << "L/R correlation: layer 1 " << corrAlone << ", full mix " << corrFull << "\n";
    EXPECT_LT(corrAlone, 0.8);
    EXPECT_LT(corrFull, 0.8);

    // While the layers come in, no one-second window is more than 4 dB off the one before, on
    // windows placed at several offsets. The fade passes -40 dB (where the layers add nothing one
    // can hear) 2 s after the raise; until then the intro and the game's start sound ring out.
    double largestStep = 0.0, stepAt = 0.0;
    for (long long offset = 0; offset < second; offset += second / 4) {
        const long long first = m.layersRaised + 2 * second + offset;
        double previous =
            Db(m.full.Rms(static_cast<double>(first) / second, static_cast<double>(first + second) / second));
        for (long long a = first + second; a + second <= m.placedAt; a += second) {
            double level =
                Db(m.full.Rms(static_cast<double>(a) / second, static_cast<double>(a + second) / second));
            if (std::fabs(level - previous) > largestStep) {
                largestStep = std::fabs(level - previous);
                stepAt = static_cast<double>(a) / second;
            }
            previous = level;
        }
    }
    std::cout << "largest step between one-second windows: " << largestStep << " dB, into the window from "
              << stepAt << " s (layers raised at " << static_cast<double>(m.layersRaised) / second << " s)\n";
    EXPECT_LE(largestStep, 4.0);

    // A placement over the full mix raises the 1-4 kHz band of its second by 3 dB or more.
    const double without = BandRms(m.full, m.placedAt, m.placedAt + second);
    const double with = BandRms(m.placed, m.placedAt, m.placedAt + second);
    std::cout << "1-4 kHz band in the placement's second: +" << Db(with) - Db(without) << " dB\n";
    EXPECT_GE(Db(with) - Db(without), 3.0);
}

INSTANTIATE_TEST_SUITE_P(BothAudioSets, MusicMix, ::testing::Values(1, 5));
