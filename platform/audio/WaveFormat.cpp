/*
 * Derives the dependent fields of an integer PCM format and renders a format as short text for
 * people to read.
 */
#include "platform/audio/WaveFormat.h"

namespace Tamsel::Audio {

WaveFormat WaveFormat::Pcm(int sampleRate, int channels, int bits) {
    WaveFormat format;
    format.encoding = WaveFormatEncoding::Pcm;
    format.channels = channels;
    format.sampleRate = sampleRate;
    format.bitsPerSample = bits;
    // Bytes per frame, from which the byte rate follows: 2 channels of 16 bits give 4, at 44100 Hz
    // 176400.
    format.blockAlign = channels * (bits / 8);
    format.averageBytesPerSecond = format.blockAlign * sampleRate;
    return format;
}

std::string WaveFormat::ToString() const {
    return std::to_string(bitsPerSample) + (encoding == WaveFormatEncoding::Pcm ? "-bit PCM, " : "-bit float, ") +
           std::to_string(channels) + (channels == 1 ? " channel, " : " channels, ") + std::to_string(sampleRate) +
           " Hz";
}

}  // namespace Tamsel::Audio
