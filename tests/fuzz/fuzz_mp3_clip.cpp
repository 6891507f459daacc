// Fuzz target for MP3 clips: any bytes are either refused with an AudioError or decode to a
// clip of one or two channels at an MPEG sample rate, within the sample limit.
#include <cstdint>
#include <span>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioError.h"
#include "tests/fuzz/FuzzCheck.h"

using tamsel::fuzz::Broken;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tamsel::Audio::AudioLimits limits;
    limits.maxClipSamples = 1 << 20;
    try {
        const auto clip = Tamsel::Audio::AudioClip::FromMp3(std::span<const uint8_t>(data, size), "fuzz", limits);
        if (clip->channels() < 1 || clip->channels() > 2) Broken("mp3_clip", "channels outside 1..2");
        if (clip->frequency() < 8000 || clip->frequency() > 48000) Broken("mp3_clip", "a rate no MPEG layer has");
        if (static_cast<int64_t>(clip->data().size()) > limits.maxClipSamples) Broken("mp3_clip", "past the limit");
        if (clip->data().size() != static_cast<size_t>(clip->samples()) * clip->channels()) {
            Broken("mp3_clip", "the clip's data is not its size");
        }
    } catch (const Tamsel::Audio::AudioError&) {
    }
    return 0;
}
