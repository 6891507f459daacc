// A sound clip: frames at a sample rate, each holding one float sample per channel (nominally
// -1..1), interleaved by channel. Clips are made in memory, read from WAV data (any format the
// WAV reader takes, turned into floats) or decoded from MP3 through libmpg123.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioLimits.h"
#include "platform/engine/Object.h"
#include "platform/io/Stream.h"

namespace Tamsel::Audio {

class AudioClip : public Engine::Object {
public:
    // A silent clip of `lengthSamples` frames; throws AudioError for a negative length, fewer
    // than one channel or a sample rate below 1, or more samples than the limit.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency,
                                             const AudioLimits& limits = {});
    // A clip of the WAV data at the stream's position (AudioError naming a fault of the file).
    static std::shared_ptr<AudioClip> FromWav(IO::Stream& wav, std::string name, const AudioLimits& limits = {});
    // A clip of MP3 data (MPEG audio layers 1 to 3, ID3 tags skipped); AudioError when no
    // frame can be decoded, the stream changes its format, or it decodes past the limits.
    static std::shared_ptr<AudioClip> FromMp3(std::span<const uint8_t> mp3, std::string name,
                                              const AudioLimits& limits = {});

    // Frames of the clip.
    int samples() const { return frames_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Seconds.
    float length() const { return static_cast<float>(static_cast<double>(frames_) / frequency_); }

    // Fills `data` with the samples from frame `offsetSamples` on; false, with `data` left as
    // it was, when the offset lies outside the clip or fewer samples remain than `data` holds.
    bool GetData(std::span<float> data, int offsetSamples) const;
    // Writes `data` into the clip from frame `offsetSamples` on; the same rule.
    bool SetData(std::span<const float> data, int offsetSamples);
    // Every sample, interleaved.
    std::span<const float> data() const { return samples_; }

private:
    AudioClip(std::string name, int frames, int channels, int frequency, std::vector<float> samples);
    bool Fits(size_t count, int offsetSamples) const;

    int frames_;
    int channels_;
    int frequency_;
    std::vector<float> samples_;
};

}  // namespace Tamsel::Audio
