/*
 * Encodes a stream of 16-bit PCM bytes to MP3 through LAME. Written bytes are gathered into whole
 * frames, turned into samples, encoded and passed to the output, which is either a file the writer
 * owns or a stream lent by the caller. Close must come last: it drains what the encoder still
 * holds and, where the output can seek, goes back to fill in the information frame at the start.
 */
#include "platform/audio/Mp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/audio/AudioError.h"
#include "platform/io/FileStream.h"
#include "platform/io/IOError.h"

namespace Tamsel::Audio {

namespace {

// Bounds the work buffers and keeps the frame count well within the int that LAME takes, however
// large a single write is.
constexpr size_t kFramesPerCall = 16384;

// LAME reports through plain functions; its error lines are kept for the next AudioError.
thread_local std::string lameErrors;

// Text beyond 511 characters is cut off by vsnprintf, which still ends the line with a zero.
void KeepLameError(const char* format, va_list args) {
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    lameErrors += line;
}
void DropLameMessage(const char*, va_list) {}

// Takes the kept text and empties it, so one failure's lines do not turn up in the next message.
// Gives nothing, or the text in brackets ready to append.
std::string LameSays() {
    std::string said = lameErrors;
    lameErrors.clear();
    while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
    return said.empty() ? "" : " (" + said + ")";
}

}  // namespace

// Closes the encoder when the writer goes, and also when StartEncoder throws halfway through its
// settings.
struct Mp3Writer::Lame {
    lame_t flags = nullptr;
    ~Lame() {
        if (flags) lame_close(flags);
    }
};

// Runs in the constructors' initialiser lists, so a refused format throws before an output is
// touched. The settings have to be in place before lame_init_params, which checks them together
// and readies the encoder.
std::unique_ptr<Mp3Writer::Lame> Mp3Writer::StartEncoder(const WaveFormat& format, Mp3Encoding encoding) {
    if (format.encoding != WaveFormatEncoding::Pcm || format.bitsPerSample != 16) {
        throw AudioError("the MP3 writer takes 16-bit PCM, not " + format.ToString());
    }
    // Encode reads two bytes per channel with no gaps, so a padded block would shift the samples.
    if (format.blockAlign != format.channels * 2) {
        throw AudioError("the block size of " + std::to_string(format.blockAlign) + " bytes does not match " +
                         format.ToString());
    }
    auto lame = std::make_unique<Lame>();
    lame->flags = lame_init();
    if (!lame->flags) throw AudioError("LAME could not start");
    // The text is shared by the writers on a thread; lines left by an earlier one are dropped
    // here.
    lameErrors.clear();
    lame_set_errorf(lame->flags, KeepLameError);
    lame_set_debugf(lame->flags, DropLameMessage);
    lame_set_msgf(lame->flags, DropLameMessage);
    if (lame_set_num_channels(lame->flags, format.channels) < 0) {
        throw AudioError("LAME refuses " + std::to_string(format.channels) + " channels" + LameSays());
    }
    if (lame_set_in_samplerate(lame->flags, format.sampleRate) < 0) {
        throw AudioError("LAME refuses a sample rate of " + std::to_string(format.sampleRate) + LameSays());
    }
    if (encoding.mode == Mp3Encoding::Mode::ConstantBitRate) {
        if (lame_set_brate(lame->flags, encoding.value) < 0) {
            throw AudioError("LAME refuses a bit rate of " + std::to_string(encoding.value) + " kbit/s" + LameSays());
        }
    } else {
        // In the other modes the value is a LAME preset number, not a bit rate.
        lame_set_preset(lame->flags, encoding.value);
    }
    if (lame_init_params(lame->flags) < 0) {
        throw AudioError("LAME refuses " + format.ToString() + LameSays());
    }
    return lame;
}

Mp3Writer::Mp3Writer(const std::string& path, const WaveFormat& format, Mp3Encoding encoding)
    : lame_(StartEncoder(format, encoding)), output_(nullptr), format_(format) {
    // The file is made only once the encoder has taken the format.
    owned_ = IO::FileStream::Open(path, IO::FileMode::Create);
    output_ = owned_.get();
}

Mp3Writer::Mp3Writer(IO::Stream& output, const WaveFormat& format, Mp3Encoding encoding)
    : lame_(StartEncoder(format, encoding)), output_(&output), format_(format) {
    if (!output.CanWrite()) throw IO::IOError("the MP3 writer's output cannot be written");
    // The MP3 may begin partway into the stream, so its start is kept for Close to return to.
    start_ = output.CanSeek() ? output.Position() : 0;
}

Mp3Writer::~Mp3Writer() {
    try {
        Close();
    } catch (...) {
        // The owner did not ask; a failure here has nobody to go to.
    }
}

int Mp3Writer::outputSampleRate() const { return lame_get_out_samplerate(lame_->flags); }
int Mp3Writer::bitRate() const { return lame_get_brate(lame_->flags); }
int Mp3Writer::encoderDelay() const { return lame_get_encoder_delay(lame_->flags); }

void Mp3Writer::Seek(int64_t) { throw IO::IOError("an MP3 writer cannot seek"); }
size_t Mp3Writer::Read(std::span<uint8_t>) { throw IO::IOError("an MP3 writer cannot be read"); }

// Writes may split a frame anywhere. With 4-byte blocks, 3 bytes are held back; a following write
// of 6 gives 1 byte to complete that frame, encodes one more from the next 4 and holds back the
// last.
void Mp3Writer::Write(std::span<const uint8_t> bytes) {
    if (closed_) throw IO::IOError("the MP3 writer is closed");
    const size_t block = static_cast<size_t>(format_.blockAlign);
    taken_ += static_cast<int64_t>(bytes.size());
    if (!partial_.empty()) {
        const size_t need = std::min(block - partial_.size(), bytes.size());
        partial_.insert(partial_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(need));
        bytes = bytes.subspan(need);
        // The write was too short to complete the frame, so all its bytes are already held.
        if (partial_.size() < block) return;
        Encode(partial_.data(), 1);
        partial_.clear();
    }
    const size_t whole = bytes.size() / block;
    // 40000 frames go in as 16384, 16384 and 7232.
    for (size_t done = 0; done < whole;) {
        const size_t count = std::min(kFramesPerCall, whole - done);
        Encode(bytes.data() + done * block, count);
        done += count;
    }
    partial_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(whole * block), bytes.end());
}

void Mp3Writer::Encode(const uint8_t* frames, size_t count) {
    const size_t samples = count * static_cast<size_t>(format_.channels);
    pcm_.resize(samples);
    // The input is little-endian, so it can be copied as it stands on a machine of the same order
    // and is put together byte by byte elsewhere.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(pcm_.data(), frames, samples * 2);
    } else {
        for (size_t i = 0; i < samples; ++i) {
            pcm_[i] = static_cast<int16_t>(frames[2 * i] | (frames[2 * i + 1] << 8));
        }
    }
    // LAME's own bound for one call's output.
    mp3_.resize(count + count / 4 + 7200);
    const int n = static_cast<int>(count);
    const int size = static_cast<int>(mp3_.size());
    // The plain call takes left and right as separate arrays; a mono buffer is passed for both.
    const int written = format_.channels == 2
                            ? lame_encode_buffer_interleaved(lame_->flags, pcm_.data(), n, mp3_.data(), size)
                            : lame_encode_buffer(lame_->flags, pcm_.data(), pcm_.data(), n, mp3_.data(), size);
    if (written < 0) throw AudioError("LAME failed to encode (code " + std::to_string(written) + ")" + LameSays());
    Emit(written);
}

// Zero bytes is a normal result, since LAME holds samples back until it can complete an MP3 frame.
void Mp3Writer::Emit(int bytes) {
    if (bytes > 0) output_->Write(std::span<const uint8_t>(mp3_.data(), static_cast<size_t>(bytes)));
}

void Mp3Writer::Close() {
    if (closed_) return;
    // Set before the work, so after a failed Close the destructor does not flush the encoder a
    // second time.
    closed_ = true;
    if (!output_) return;  // the file could not be made
    try {
        // A frame cut short at the end holds no whole sample of every channel: it is dropped.
        mp3_.resize(7200 + 8192);
        const int flushed = lame_encode_flush(lame_->flags, mp3_.data(), static_cast<int>(mp3_.size()));
        if (flushed < 0) throw AudioError("LAME failed to finish (code " + std::to_string(flushed) + ")" + LameSays());
        Emit(flushed);
        // LAME reserves a frame at the start and knows its contents only after the flush, so this
        // step must follow it. An output that cannot seek keeps the reserved frame as first
        // written.
        if (output_->CanSeek() && lame_get_bWriteVbrTag(lame_->flags)) {
            const size_t tag = lame_get_lametag_frame(lame_->flags, mp3_.data(), mp3_.size());
            // A size above the buffer's means that the frame did not fit and was not copied.
            if (tag > 0 && tag <= mp3_.size()) {
                const int64_t end = output_->Position();
                output_->Seek(start_);
                output_->Write(std::span<const uint8_t>(mp3_.data(), tag));
                // Leaves the stream after the last MP3 byte, so a caller who goes on writing does
                // not overwrite the audio.
                output_->Seek(end);
            }
        }
        output_->Flush();
        // A stream lent by the caller is flushed but left open.
        if (owned_) owned_->Close();
    } catch (...) {
        if (owned_) {
            try {
                owned_->Close();
            } catch (...) {
                // The first failure is the one reported.
            }
        }
        // Passes on the first failure once the owned file has been closed.
        throw;
    }
}

}  // namespace Tamsel::Audio
