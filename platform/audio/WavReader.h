// Reads WAV files: the RIFF form "WAVE" with a format chunk ("fmt ") ahead of its data chunk
// ("data"). The reader checks the header at once and refuses, with an AudioError naming the
// fault, a file that is not a WAV file, is cut short, declares impossible sizes, passes the
// limits or holds a format other than integer PCM (8, 16, 24, 32 bits) or IEEE float (32, 64
// bits), also when wrapped in the extensible format. Chunks it does not know are skipped.
//
// As a stream it reads the sample bytes of the data chunk and nothing else:
//
//   WavReader reader(IO::FileStream::Open("in.wav", IO::FileMode::Open));
//   Mp3Writer writer("out.mp3", reader.waveFormat(), Mp3Encoding::ConstantBitRate(128));
//   reader.CopyTo(writer);
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioLimits.h"
#include "platform/audio/WaveFormat.h"
#include "platform/io/Stream.h"

namespace Tamsel::Audio {

class WavReader : public IO::Stream {
public:
    // Reads the WAV data that starts at the source's position; the reader owns the source
    // (and closes it) or, given a reference, leaves it to its owner.
    explicit WavReader(std::unique_ptr<IO::Stream> source, const AudioLimits& limits = {});
    explicit WavReader(IO::Stream& source, const AudioLimits& limits = {});
    // A reader over the file at `path`, which it owns.
    static std::unique_ptr<WavReader> Open(const std::string& path, const AudioLimits& limits = {});

    // The format, normalised: an extensible format reads as the plain one it wraps.
    const WaveFormat& waveFormat() const { return format_; }
    // Whole frames in the data chunk.
    int64_t frameCount() const { return dataLength_ / format_.blockAlign; }

    bool CanRead() const override { return open_; }
    bool CanWrite() const override { return false; }
    bool CanSeek() const override { return open_; }
    bool IsOpen() const override { return open_; }
    // The data chunk's length and the position within it.
    int64_t Length() const override;
    int64_t Position() const override;
    void Seek(int64_t position) override;
    size_t Read(std::span<uint8_t> buffer) override;
    void Write(std::span<const uint8_t> bytes) override;
    // Closes the source when the reader owns it.
    void Close() override;

private:
    void ReadHeader(const AudioLimits& limits);
    void CheckOpen() const;

    std::unique_ptr<IO::Stream> owned_;
    IO::Stream* source_;
    WaveFormat format_;
    int64_t dataStart_ = 0;   // offset of the first sample byte in the source
    int64_t dataLength_ = 0;  // bytes of samples
    int64_t position_ = 0;    // within the data
    bool open_ = true;
};

}  // namespace Tamsel::Audio
