/*
 * Converts a float clip to MP3 by building a complete WAV in memory and reading it back, so the
 * encoder takes its format from the WAV reader. FrameCount fixes the length and ToPcm16 the value
 * of each sample. Both AudioClipToMp3 forms share ConvertClip and differ in the writer they open.
 * The WAV is built before that writer, so a clip that does not fit throws before any MP3 output
 * begins.
 */
#include "room/media/AudioHelper.h"

#include <cmath>
#include <stdexcept>

#include "platform/audio/AudioError.h"
#include "platform/audio/Mp3Writer.h"
#include "platform/audio/WavReader.h"
#include "platform/io/FileStream.h"

namespace Tamsel {

namespace {

// 12 bytes up to "WAVE", 24 of "fmt " chunk and 8 of "data" head. It must equal what
// AudioToWavStream puts before the samples: the buffer is sized from it and the Put functions
// check no bounds.
constexpr uint32_t kHeaderBytes = 44;

// Low byte first whatever the host's byte order, moving the caller's cursor on: 0x1234 goes out as
// 34 12.
void Put16(uint8_t*& out, uint16_t value) {
    *out++ = static_cast<uint8_t>(value);
    *out++ = static_cast<uint8_t>(value >> 8);
}
void Put32(uint8_t*& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) *out++ = static_cast<uint8_t>(value >> shift);
}
// The array reference accepts only arrays of five characters, so a tag of another length does not
// compile; the terminator is not written.
void PutText(uint8_t*& out, const char (&text)[5]) {
    for (int i = 0; i < 4; ++i) *out++ = static_cast<uint8_t>(text[i]);
}

const Audio::AudioClip& Checked(const std::shared_ptr<Audio::AudioClip>& clip) {
    if (!clip) throw std::invalid_argument("AudioHelper: the clip is none");
    return *clip;
}

// Steps 2 to 5 of a conversion: the WAV form read back through the WAV reader and copied into
// an MP3 writer made by `open` for the reader's format.
template <class OpenWriter>
void ConvertClip(const std::shared_ptr<Audio::AudioClip>& clip, float duration, OpenWriter open) {
    auto wav = AudioHelper::AudioToWavStream(clip, duration);
    wav->Seek(0);
    Audio::WavReader reader(*wav);
    auto writer = open(reader.waveFormat());
    reader.CopyTo(*writer);
    wav->Close();
    reader.Close();
    writer->Close();
}

}  // namespace

int AudioHelper::FrameCount(const Audio::AudioClip& clip, float duration) {
    // The product is a float, as the clip's rate times a float duration is.
    const float product = static_cast<float>(clip.frequency()) * duration;
    if (!(product > 0)) return 0;  // also NaN
    // Compared before the cast, because converting a float beyond int's range is undefined; an
    // infinite duration thus gives the whole clip. At 44100 Hz, 0.5 s gives 22050 frames, or
    // samples() when the clip is shorter.
    if (product >= static_cast<float>(clip.samples())) return clip.samples();
    return static_cast<int>(product);
}

int16_t AudioHelper::ToPcm16(float sample) {
    // NaN fails both comparisons of the clamp below and would reach the integer cast, which is
    // undefined for it.
    if (std::isnan(sample)) return 0;
    const float held = sample < -1.0f ? -1.0f : (sample > 1.0f ? 1.0f : sample);
    // The scale is symmetric: 1 gives 32767, -1 gives -32767, and 0.5 gives 16383 after the cut.
    return static_cast<int16_t>(held * 32767.0f);
}

std::shared_ptr<IO::MemoryStream> AudioHelper::AudioToWavStream(const std::shared_ptr<Audio::AudioClip>& clip,
                                                                float duration) {
    const Audio::AudioClip& source = Checked(clip);
    const uint64_t channels = static_cast<uint64_t>(source.channels());
    const uint64_t rate = static_cast<uint64_t>(source.frequency());
    const uint64_t frames = static_cast<uint64_t>(FrameCount(source, duration));
    const uint64_t sampleBytes = channels * 2 * frames;
    // Checked in 64 bits because the casts below would silently cut larger values: the sizes and
    // byte rate have 32-bit fields, the frame size 16. The 36 is the header without its first
    // eight bytes. One second of stereo at 44100 Hz has 176400 sample bytes, a RIFF size of 176436
    // and a frame size of 4.
    if (sampleBytes > UINT32_MAX - 36 || channels * 2 * rate > UINT32_MAX || channels * 2 > UINT16_MAX) {
        throw Audio::AudioError("AudioHelper: " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                                " Hz for " + std::to_string(frames) + " frames do not fit a WAV form");
    }
    std::vector<uint8_t> bytes(kHeaderBytes + sampleBytes);
    uint8_t* out = bytes.data();
    PutText(out, "RIFF");
    Put32(out, static_cast<uint32_t>(36 + sampleBytes));
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(channels * 2 * rate));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    PutText(out, "data");
    Put32(out, static_cast<uint32_t>(sampleBytes));
    // The first C x N samples, from the clip's start.
    for (const float sample : source.data().first(static_cast<size_t>(channels * frames))) {
        Put16(out, static_cast<uint16_t>(ToPcm16(sample)));
    }
    auto stream = std::make_shared<IO::MemoryStream>(std::move(bytes));
    stream->Seek(stream->Length());
    return stream;
}

std::vector<uint8_t> AudioHelper::AudioClipToMp3(const std::shared_ptr<Audio::AudioClip>& clip, float duration,
                                                 int sampleRata, const std::string& path) {
    ConvertClip(clip, duration, [&](const Audio::WaveFormat& format) {
        return std::make_unique<Audio::Mp3Writer>(path, format, Audio::Mp3Encoding::ConstantBitRate(sampleRata));
    });
    // ConvertClip has closed and released the writer by now, so the file is read only after
    // encoding has ended.
    return IO::File::ReadAllBytes(path);
}

void AudioHelper::AudioClipToMp3(const std::shared_ptr<Audio::AudioClip>& clip, float duration, int sampleRata,
                                 const std::shared_ptr<IO::MemoryStream>& mp3Stream) {
    // Tested before the WAV is built, as the lambda below dereferences the pointer.
    if (!mp3Stream) throw std::invalid_argument("AudioHelper: the MP3 stream is none");
    ConvertClip(clip, duration, [&](const Audio::WaveFormat& format) {
        return std::make_unique<Audio::Mp3Writer>(*mp3Stream, format, Audio::Mp3Encoding::ConstantBitRate(sampleRata));
    });
}

}  // namespace Tamsel
