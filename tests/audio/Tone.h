// Test sound: a sine tone as 16-bit PCM bytes, interleaved, each channel at its own pitch.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace Tamsel::Audio::Testing {

inline std::vector<uint8_t> TonePcm16(int frames, int channels, int rate) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(frames) * channels * 2);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const double pitch = 440.0 * (c + 1);
            const auto v = static_cast<int16_t>(12000 * std::sin(2 * M_PI * pitch * i / rate));
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
        }
    }
    return out;
}

}  // namespace Tamsel::Audio::Testing
