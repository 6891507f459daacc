// Turns sound clips into MP3 for the scripts, by way of an in-memory WAV form with 16-bit
// samples, the WAV reader and the MP3 writer over LAME, on the calling thread.
//
// The WAV form (little-endian): "RIFF", 36 + the sample bytes, "WAVE", "fmt ", 16, 1 (PCM),
// the clip's channels C, its rate F, C x 2 x F, C x 2, 16, "data", the sample bytes C x 2 x N,
// then the samples interleaved by channel. N = the integer part of F x duration (a float
// product), held to 0..the clip's frames; each sample is held to -1..1 (NaN as 0), multiplied
// by 32767 and cut toward zero.
//
// Every member is a static function of plain arguments (clips and streams by shared pointer),
// so a script binding can expose each in one line; the two AudioClipToMp3 forms differ in
// their last argument only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/io/MemoryStream.h"

namespace Tamsel {

class AudioHelper {
public:
    // The WAV form of the clip's first `duration` seconds; the stream stands at its end
    // (callers rewind it before reading).
    static std::shared_ptr<IO::MemoryStream> AudioToWavStream(const std::shared_ptr<Audio::AudioClip>& clip,
                                                              float duration);

    // Writes the MP3 of the clip's first `duration` seconds at `path`, at a constant bit rate
    // of `sampleRata` kbit/s, and returns every byte of the file, which stays in place. A
    // format LAME refuses throws Audio::AudioError and writes no file; a file that cannot be
    // made or written whole throws IO::IOError.
    static std::vector<uint8_t> AudioClipToMp3(const std::shared_ptr<Audio::AudioClip>& clip, float duration,
                                               int sampleRata, const std::string& path);
    // The same into `mp3Stream` from its position on; the stream stays open.
    static void AudioClipToMp3(const std::shared_ptr<Audio::AudioClip>& clip, float duration, int sampleRata,
                               const std::shared_ptr<IO::MemoryStream>& mp3Stream);

    // The frame count N for a clip and a duration, as the WAV form takes it.
    static int FrameCount(const Audio::AudioClip& clip, float duration);
    // One float sample as the WAV form stores it.
    static int16_t ToPcm16(float sample);
};

}  // namespace Tamsel
