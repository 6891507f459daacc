// AudioClip::FromWav: the WAV reader's sample bytes turned into floats.
#include <climits>
#include <cstring>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/WavReader.h"

namespace Tamsel::Audio {

namespace {

// One sample of `bytes` bytes in `format` as a float: integers scaled by their full range
// (8-bit PCM is unsigned around 128), floats as they are.
float Sample(const uint8_t* p, const WaveFormat& format) {
    switch (format.bitsPerSample) {
        // 0 becomes -1, 128 becomes 0 and 255 becomes 0.9921875, so the positive end stays just
        // short of 1.
        case 8: return static_cast<float>(static_cast<int>(p[0]) - 128) / 128.0f;
        // The cast to int16_t brings back the sign: bytes 00 80 make 0x8000, which is -32768 and
        // gives -1.
        case 16: return static_cast<float>(static_cast<int16_t>(p[0] | (p[1] << 8))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the shift back down copies the
            // sign bit. Bytes 00 00 80 make 0x80000000, and shifting by 8 gives -8388608, hence
            // -1.
            const int32_t v =
                static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                                     (static_cast<uint32_t>(p[2]) << 24)) >>
                8;
            return static_cast<float>(v) / 8388608.0f;
        }
        case 32: {
            // Put together byte by byte from the lowest, so the result does not depend on the
            // machine's byte order.
            const uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                  (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
            if (format.encoding == WaveFormatEncoding::IeeeFloat) {
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return f;
            }
            // Divided as a double because a float cannot hold every 32-bit integer; rounding then
            // happens once, at the end.
            return static_cast<float>(static_cast<double>(static_cast<int32_t>(bits)) / 2147483648.0);
        }
        default: {  // 64-bit float
            uint64_t bits = 0;
            for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return static_cast<float>(d);
        }
    }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(IO::Stream& wav, std::string name, const AudioLimits& limits) {
    WavReader reader(wav, limits);
    const WaveFormat& format = reader.waveFormat();
    const int64_t frames = reader.frameCount();
    // Checked before the count is narrowed to the int that Create takes.
    if (frames > INT_MAX) throw AudioError("WAV: " + std::to_string(frames) + " frames are more than a clip holds");
    // Create applies the sample limit and sets the clip to its full size before any sample is
    // read, so the loop below fills it in place.
    auto clip = Create(std::move(name), static_cast<int>(frames), format.channels, format.sampleRate, limits);
    const size_t bytesPerSample = static_cast<size_t>(format.bitsPerSample / 8);
    // Room for 4096 whole blocks: 16-bit stereo, at 4 bytes a block, gets 16384 bytes.
    std::vector<uint8_t> buffer(static_cast<size_t>(format.blockAlign) * 4096);
    size_t next = 0;
    for (;;) {
        const size_t got = reader.Read(buffer);
        if (got == 0) break;
        // Steps by whole samples, so each read must end on a sample boundary; next runs on across
        // reads and keeps the interleaved order.
        for (size_t at = 0; at < got; at += bytesPerSample) clip->samples_[next++] = Sample(buffer.data() + at, format);
    }
    return clip;
}

}  // namespace Tamsel::Audio
