// The format of PCM sound data, as a WAV file's format chunk gives it.
#pragma once

#include <cstdint>
#include <string>

namespace Tamsel::Audio {

enum class WaveFormatEncoding : uint16_t {
    Pcm = 1,        // signed integers (unsigned for 8 bits), little-endian
    IeeeFloat = 3,  // 32- or 64-bit floats
};

struct WaveFormat {
    WaveFormatEncoding encoding = WaveFormatEncoding::Pcm;
    int channels = 0;
    int sampleRate = 0;  // frames per second
    int averageBytesPerSecond = 0;
    int blockAlign = 0;  // bytes per frame: one sample of every channel
    int bitsPerSample = 0;

    // Integer PCM of `bits` bits, its byte rate and block size worked out.
    static WaveFormat Pcm(int sampleRate, int channels, int bits = 16);

    // "16-bit PCM, 2 channels, 44100 Hz"
    std::string ToString() const;
    bool operator==(const WaveFormat&) const = default;
};

}  // namespace Tamsel::Audio
