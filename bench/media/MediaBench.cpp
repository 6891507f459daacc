// A 60 s stereo clip at 44.1 kHz to MP3 at a constant 128 kbit/s: LAME's own time on the same
// 16-bit samples (one call over the whole buffer, then the flush and the information frame),
// and AudioHelper's memory-stream and file forms, which add the WAV form, the WAV reader and
// the writer's copying. The WAV form alone is measured too.
#include <benchmark/benchmark.h>
#include <lame/lame.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/io/MemoryStream.h"
#include "room/media/AudioHelper.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 60;
constexpr int kFrames = kRate * kSeconds;
constexpr int kKbps = 128;

// Music-like content: two tones that glide, a beat and some noise, so that the encoder works
// as it does on real recordings rather than on silence.
const std::shared_ptr<Tamsel::Audio::AudioClip>& Clip() {
    static const auto clip = [] {
        auto made = Tamsel::Audio::AudioClip::Create("bench", kFrames, 2, kRate);
        std::vector<float> samples(static_cast<size_t>(kFrames) * 2);
        uint32_t noise = 12345;
        for (int i = 0; i < kFrames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            noise = noise * 1664525u + 1013904223u;
            const double hiss = (static_cast<double>(noise >> 8) / (1 << 24) - 0.5) * 0.05;
            const double beat = std::fmod(t, 0.5) < 0.05 ? 0.3 * std::sin(2 * M_PI * 60 * t) : 0;
            samples[2 * i] = static_cast<float>(0.3 * std::sin(2 * M_PI * (220 + 20 * std::sin(t)) * t) + beat + hiss);
            samples[2 * i + 1] =
                static_cast<float>(0.3 * std::sin(2 * M_PI * (330 + 30 * std::cos(t)) * t) + beat - hiss);
        }
        made->SetData(samples, 0);
        return made;
    }();
    return clip;
}

// The clip's samples as the WAV form stores them.
const std::vector<int16_t>& Pcm() {
    static const auto pcm = [] {
        std::vector<int16_t> out;
        out.reserve(Clip()->data().size());
        for (const float sample : Clip()->data()) out.push_back(Tamsel::AudioHelper::ToPcm16(sample));
        return out;
    }();
    return pcm;
}

void BM_LameOwn(benchmark::State& state) {
    const auto& pcm = Pcm();
    std::vector<unsigned char> mp3(kFrames + kFrames / 4 + 7200);
    size_t bytes = 0;
    for (auto _ : state) {
        lame_t lame = lame_init();
        lame_set_in_samplerate(lame, kRate);
        lame_set_num_channels(lame, 2);
        lame_set_brate(lame, kKbps);
        lame_init_params(lame);
        int size = lame_encode_buffer_interleaved(lame, const_cast<short*>(pcm.data()), kFrames, mp3.data(),
                                                  static_cast<int>(mp3.size()));
        size += lame_encode_flush(lame, mp3.data() + size, static_cast<int>(mp3.size()) - size);
        unsigned char tag[4096];
        const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
        std::copy(tag, tag + tagSize, mp3.begin());
        lame_close(lame);
        bytes = static_cast<size_t>(size);
        benchmark::DoNotOptimize(mp3.data());
    }
    state.counters["mp3_bytes"] = static_cast<double>(bytes);
}

void BM_AudioToWavStream(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Tamsel::AudioHelper::AudioToWavStream(Clip(), kSeconds));
}

void BM_AudioClipToMp3Stream(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        auto stream = std::make_shared<Tamsel::IO::MemoryStream>();
        Tamsel::AudioHelper::AudioClipToMp3(Clip(), kSeconds, kKbps, stream);
        bytes = static_cast<size_t>(stream->Length());
    }
    state.counters["mp3_bytes"] = static_cast<double>(bytes);
}

void BM_AudioClipToMp3File(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / ("bench-media-" + std::to_string(::getpid()) + ".mp3");
    size_t bytes = 0;
    for (auto _ : state) bytes = Tamsel::AudioHelper::AudioClipToMp3(Clip(), kSeconds, kKbps, path.string()).size();
    std::filesystem::remove(path);
    state.counters["mp3_bytes"] = static_cast<double>(bytes);
}

// The clip and its samples are made before any timing starts.
const bool kPrepared = (Pcm(), true);

BENCHMARK(BM_LameOwn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);
BENCHMARK(BM_AudioToWavStream)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AudioClipToMp3Stream)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);
BENCHMARK(BM_AudioClipToMp3File)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

}  // namespace
