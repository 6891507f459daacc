// Bounds on sound read from outside (WAV files, MP3 data): each keeps a hostile or damaged
// file from making the reader allocate, or walk, without end.
#pragma once

#include <cstdint>

namespace Tamsel::Audio {

struct AudioLimits {
    // Bytes of a WAV file's data chunk (2 GiB of 16-bit stereo at 44.1 kHz is over 3 hours).
    int64_t maxDataBytes = int64_t{1} << 30;
    // Chunks a WAV file may hold before its data chunk (a file of countless empty chunks).
    int maxChunks = 1024;
    // Channels and frames per second a WAV file or MP3 stream may declare.
    int maxChannels = 32;
    int maxSampleRate = 768000;
    // Float samples (frames times channels) one clip may hold once decoded: 64 Mi samples are
    // 256 MiB, over 12 minutes of stereo at 44.1 kHz.
    int64_t maxClipSamples = int64_t{1} << 26;
};

}  // namespace Tamsel::Audio
