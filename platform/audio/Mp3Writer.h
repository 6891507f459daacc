// Writes MP3 through the LAME encoder. It takes 16-bit integer PCM, the bytes of its frames
// interleaved by channel as a WAV file holds them, and encodes either at a constant bit rate
// (LAME's default mode) or with one of LAME's presets. A format LAME refuses (a channel count
// other than 1 or 2, a sample rate of 0 or less) or a sample form other than 16-bit PCM throws
// AudioError before any output is made; a failure of the output throws IO::IOError.
//
// Close encodes what is left, writes the last frames and, where the output can seek, puts
// LAME's information frame (with the encoder delay and padding) in front of them, so that
// decoders can give back exactly the frames that went in. Close throws when any of it did not
// reach the output: a file that was not written whole is never taken for a finished one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/WaveFormat.h"
#include "platform/io/Stream.h"

namespace Tamsel::Audio {

// How the encoder spends bits.
struct Mp3Encoding {
    enum class Mode { ConstantBitRate, Preset };
    Mode mode = Mode::ConstantBitRate;
    int value = 128;

    // A constant bit rate in kbit/s; LAME takes the nearest rate the MPEG layer has.
    static Mp3Encoding ConstantBitRate(int kbps) { return {Mode::ConstantBitRate, kbps}; }
    // A LAME preset number: 8 to 320 an average bit rate of that many kbit/s, 1001 "standard"
    // and the others of lame.h. LAME ignores a number that is no preset.
    static Mp3Encoding Preset(int preset) { return {Mode::Preset, preset}; }
};

class Mp3Writer : public IO::Stream {
public:
    // Creates (or empties) the file at `path`, which the writer owns and closes.
    Mp3Writer(const std::string& path, const WaveFormat& format, Mp3Encoding encoding);
    // Writes into `output` from its position on; the output stays open after Close.
    Mp3Writer(IO::Stream& output, const WaveFormat& format, Mp3Encoding encoding);
    // Closes when Close was not called, without throwing; call Close to learn of failures.
    ~Mp3Writer() override;

    const WaveFormat& waveFormat() const { return format_; }
    // What LAME chose: the MP3's sample rate and (for a constant rate) its bit rate in kbit/s.
    int outputSampleRate() const;
    int bitRate() const;
    // The encoder delay and padding in frames, as the information frame gives them.
    int encoderDelay() const;

    bool CanRead() const override { return false; }
    bool CanWrite() const override { return !closed_; }
    bool CanSeek() const override { return false; }
    bool IsOpen() const override { return !closed_; }
    // The PCM bytes taken so far.
    int64_t Length() const override { return taken_; }
    int64_t Position() const override { return taken_; }
    void Seek(int64_t position) override;
    size_t Read(std::span<uint8_t> buffer) override;
    // Takes PCM bytes; a frame split across calls is joined.
    void Write(std::span<const uint8_t> bytes) override;
    void Close() override;

private:
    struct Lame;
    Mp3Writer(std::unique_ptr<IO::Stream> owned, IO::Stream* output, std::unique_ptr<Lame> lame,
              const WaveFormat& format);
    static std::unique_ptr<Lame> StartEncoder(const WaveFormat& format, Mp3Encoding encoding);
    void Encode(const uint8_t* frames, size_t count);
    void Emit(int bytes);

    std::unique_ptr<Lame> lame_;
    std::unique_ptr<IO::Stream> owned_;
    IO::Stream* output_;
    WaveFormat format_;
    int64_t start_ = 0;  // the output's position when writing began: where the information frame goes
    int64_t taken_ = 0;
    std::vector<uint8_t> partial_;  // bytes of a frame not yet complete
    std::vector<int16_t> pcm_;
    std::vector<uint8_t> mp3_;
    bool closed_ = false;
};

}  // namespace Tamsel::Audio
