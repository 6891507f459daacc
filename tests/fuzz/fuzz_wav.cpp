// Fuzz target for the WAV reader: any bytes are either refused with an AudioError or give a
// format within the limits whose data chunk reads back whole, and the clip made of the same
// bytes holds exactly its frames.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/WavReader.h"
#include "platform/io/MemoryStream.h"
#include "tests/fuzz/FuzzCheck.h"

using Tamsel::Audio::AudioError;
using tamsel::fuzz::Broken;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tamsel::Audio::AudioLimits limits;
    limits.maxChunks = 64;
    limits.maxClipSamples = 1 << 16;
    const std::vector<uint8_t> bytes(data, data + size);
    Tamsel::IO::MemoryStream stream(bytes);
    int64_t frames = 0;
    int channels = 0;
    try {
        Tamsel::Audio::WavReader reader(stream, limits);
        const auto& format = reader.waveFormat();
        channels = format.channels;
        if (format.channels < 1 || format.channels > limits.maxChannels) Broken("wav", "channels outside the limit");
        if (format.sampleRate < 1 || format.sampleRate > limits.maxSampleRate) Broken("wav", "rate outside the limit");
        if (format.blockAlign != format.channels * (format.bitsPerSample / 8)) Broken("wav", "block size not checked");
        if (reader.Length() % format.blockAlign != 0) Broken("wav", "data not whole frames");
        if (reader.Length() > static_cast<int64_t>(size)) Broken("wav", "data longer than the file");
        std::vector<uint8_t> buffer(333);
        int64_t read = 0;
        for (size_t got; (got = reader.Read(buffer)) > 0;) read += static_cast<int64_t>(got);
        if (read != reader.Length()) Broken("wav", "the data chunk does not read back whole");
        frames = reader.frameCount();
    } catch (const AudioError&) {
        return 0;
    }
    stream.Seek(0);
    try {
        const auto clip = Tamsel::Audio::AudioClip::FromWav(stream, "fuzz", limits);
        if (clip->samples() != frames || clip->channels() != channels)
            Broken("wav", "the clip differs from the reader");
        if (clip->data().size() != static_cast<size_t>(frames) * channels)
            Broken("wav", "the clip's data is not its size");
    } catch (const AudioError&) {
        // Only the clip limit may refuse what the reader took.
        if (frames * channels <= limits.maxClipSamples) Broken("wav", "a clip refused within the limits");
    }
    return 0;
}
