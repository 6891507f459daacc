/*
 * Makes silent clips and copies blocks of samples in and out of them. Offsets count frames while
 * spans count single samples, so the channel count converts between the two, and both copies pass
 * the same bounds test before touching memory.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>

#include "platform/audio/AudioError.h"

namespace Tamsel::Audio {

AudioClip::AudioClip(std::string name, int frames, int channels, int frequency, std::vector<float> samples)
    : Object(std::move(name)),
      frames_(frames),
      channels_(channels),
      frequency_(frequency),
      samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency,
                                             const AudioLimits& limits) {
    if (lengthSamples < 0) throw AudioError("a clip cannot have " + std::to_string(lengthSamples) + " frames");
    if (channels < 1) throw AudioError("a clip needs at least one channel, not " + std::to_string(channels));
    if (frequency < 1) throw AudioError("a clip needs a sample rate of at least 1, not " + std::to_string(frequency));
    // Multiplied in 64 bits, as an int product would overflow from 1073741824 stereo frames on.
    // The limit is checked before the memory is taken.
    const int64_t total = static_cast<int64_t>(lengthSamples) * channels;
    if (total > limits.maxClipSamples) {
        throw AudioError("a clip of " + std::to_string(total) + " samples is larger than the limit of " +
                         std::to_string(limits.maxClipSamples) + " (maxClipSamples)");
    }
    std::vector<float> silence(static_cast<size_t>(total));
    // The constructor is private, out of reach of make_shared.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), lengthSamples, channels, frequency, std::move(silence)));
}

// Relies on samples_ holding exactly frames times channels, so the subtraction cannot wrap once
// the offset is in range. In a stereo clip of 100 frames, offset 90 starts at sample 180 and
// leaves room for 20; offset 100 fits an empty span only.
bool AudioClip::Fits(size_t count, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples > frames_) return false;
    const size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    return count <= samples_.size() - from;
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    if (!Fits(data.size(), offsetSamples)) return false;
    std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(offsetSamples) * channels_, data.size(), data.begin());
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    if (!Fits(data.size(), offsetSamples)) return false;
    std::copy(data.begin(), data.end(), samples_.begin() + static_cast<std::ptrdiff_t>(offsetSamples) * channels_);
    return true;
}

}  // namespace Tamsel::Audio
