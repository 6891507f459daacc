/*
 * Parses a RIFF/WAVE header once, during construction, and then serves the sample bytes of its
 * data chunk as a read-only stream. ReadHeader walks the chunks, hands the fmt chunk to
 * ParseFormat and stops at the data chunk, leaving behind the format and the data's offset and
 * length. Read, Seek and Position then work with an offset inside that data, which Read turns into
 * a source position. Header faults end in Refuse as an AudioError, while failures in later stream
 * calls are thrown as IO::IOError.
 */
#include "platform/audio/WavReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/AudioError.h"
#include "platform/io/FileStream.h"
#include "platform/io/IOError.h"

namespace Tamsel::Audio {

namespace {

// Bounds the buffer that ReadHeader allocates from a size the file itself states.
constexpr int64_t kMaxFormatChunk = 4096;  // the extensible format needs 40 bytes

// The tail of the sub-format GUIDs of the extensible format (after its first two bytes).
constexpr std::array<uint8_t, 14> kSubFormatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian whatever the host's byte order, and p needs no alignment: the bytes 34 12 give
// 0x1234.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    // Each byte is widened to unsigned before its shift; as an int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// A chunk id for an error text: its four bytes, unprintable ones as \xNN.
std::string IdText(const uint8_t* id) {
    // The quote and the backslash are escaped too, so the quoted text stays unambiguous: the bytes
    // 41 00 22 42 come out as "A\x00\x22B".
    std::string out = "\"";
    for (int i = 0; i < 4; ++i) {
        if (id[i] >= 0x20 && id[i] < 0x7F && id[i] != '"' && id[i] != '\\') {
            out.push_back(static_cast<char>(id[i]));
        } else {
            static const char* hex = "0123456789ABCDEF";
            out += "\\x";
            out.push_back(hex[id[i] >> 4]);
            out.push_back(hex[id[i] & 15]);
        }
    }
    return out + "\"";
}

[[noreturn]] void Refuse(const std::string& fault) { throw AudioError("WAV: " + fault); }

std::string Bytes(int64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// Reads `count` header bytes, or refuses the file as cut short in `what`.
void ReadHeaderBytes(IO::Stream& source, uint8_t* out, size_t count, const std::string& what) {
    // A stream may hand over fewer bytes than asked for, so reading goes on until the count is
    // met; only a read of 0 bytes counts as the end.
    size_t done = 0;
    while (done < count) {
        const size_t got = source.Read(std::span<uint8_t>(out + done, count - done));
        if (got == 0) Refuse("the file ends inside " + what);
        done += got;
    }
}

// The chunk must hold at least 16 bytes, which ReadHeader checks beforehand, since the fields up
// to offset 15 are read unconditionally. A format that is returned has a nonzero block size that
// agrees with its channels and bits.
WaveFormat ParseFormat(const std::vector<uint8_t>& chunk, const AudioLimits& limits) {
    const uint8_t* p = chunk.data();
    uint16_t tag = U16(p);
    WaveFormat format;
    format.channels = U16(p + 2);
    const uint32_t rate = U32(p + 4);
    const uint32_t byteRate = U32(p + 8);
    format.blockAlign = U16(p + 12);
    format.bitsPerSample = U16(p + 14);
    if (tag == 0xFFFE) {
        // The 40 bytes are 16 of plain format, 2 for the extension's size and 22 of extension; the
        // sub-format GUID fills the last 16, from offset 24.
        if (chunk.size() < 40 || U16(p + 16) < 22) {
            Refuse("the extensible format chunk of " + Bytes(static_cast<int64_t>(chunk.size())) +
                   " is too short for its sub-format (40 bytes)");
        }
        const uint8_t* guid = p + 24;
        const uint16_t sub = U16(guid);
        if ((sub != 1 && sub != 3) || std::memcmp(guid + 2, kSubFormatTail.data(), kSubFormatTail.size()) != 0) {
            Refuse("the extensible format's sub-format is neither integer PCM nor IEEE float");
        }
        // From here on the wrapped format takes the same checks as a plain one, and callers never
        // see the extensible tag.
        tag = sub;
    }
    if (tag != 1 && tag != 3) {
        static const char* hex = "0123456789ABCDEF";
        std::string code = "0x";
        // Takes four bits at a time from the top, so leading zeros are kept: a tag of 85 is shown
        // as 0x0055.
        for (int shift = 12; shift >= 0; shift -= 4) code.push_back(hex[(tag >> shift) & 15]);
        Refuse("format " + code + " is not supported: only integer PCM (1) and IEEE float (3)");
    }
    format.encoding = tag == 1 ? WaveFormatEncoding::Pcm : WaveFormatEncoding::IeeeFloat;
    // Without this, 0 channels with a block size of 0 would pass the block size check below, and
    // ReadHeader would then divide by zero.
    if (format.channels == 0) Refuse("the format declares 0 channels");
    if (format.channels > limits.maxChannels) {
        Refuse("the format declares " + std::to_string(format.channels) + " channels, more than the limit of " +
               std::to_string(limits.maxChannels) + " (maxChannels)");
    }
    if (rate == 0) Refuse("the format declares a sample rate of 0");
    // Compared as unsigned, before the narrowing to int, so that a rate of 0x80000000 or more
    // cannot slip under the limit as a negative number.
    if (rate > static_cast<uint32_t>(limits.maxSampleRate)) {
        Refuse("the format declares a sample rate of " + std::to_string(rate) + ", more than the limit of " +
               std::to_string(limits.maxSampleRate) + " (maxSampleRate)");
    }
    format.sampleRate = static_cast<int>(rate);
    // The byte rate is taken from the file without comparing it to the other fields, only capped
    // at the largest int.
    format.averageBytesPerSecond = static_cast<int>(std::min<uint32_t>(byteRate, 0x7FFFFFFF));
    const int bits = format.bitsPerSample;
    const bool bitsOk = format.encoding == WaveFormatEncoding::Pcm
                            ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                            : (bits == 32 || bits == 64);
    if (!bitsOk) {
        Refuse(
            std::to_string(bits) + " bits per sample are not supported for " +
            (format.encoding == WaveFormatEncoding::Pcm ? "integer PCM (8, 16, 24 or 32)" : "IEEE float (32 or 64)"));
    }
    // The bits are a multiple of 8 by now, so the division is exact: 2 channels of 24 bits need 2
    // * 3 = 6 bytes.
    const int expected = format.channels * (bits / 8);
    if (format.blockAlign != expected) {
        Refuse("the block size of " + Bytes(format.blockAlign) + " does not match " + std::to_string(format.channels) +
               " channels of " + std::to_string(bits) + " bits (" + Bytes(expected) + ")");
    }
    return format;
}

}  // namespace

// The source is taken from owned_, not from the parameter, which is empty after the move; this
// relies on owned_ being declared ahead of source_.
WavReader::WavReader(std::unique_ptr<IO::Stream> source, const AudioLimits& limits)
    : owned_(std::move(source)), source_(owned_.get()) {
    if (!source_) throw AudioError("WAV: no source to read");
    ReadHeader(limits);
}

// owned_ stays empty here, which is how Close knows to leave the source open.
WavReader::WavReader(IO::Stream& source, const AudioLimits& limits) : source_(&source) { ReadHeader(limits); }

std::unique_ptr<WavReader> WavReader::Open(const std::string& path, const AudioLimits& limits) {
    return std::make_unique<WavReader>(IO::FileStream::Open(path, IO::FileMode::Open), limits);
}

// Returns only with format_, dataStart_ and dataLength_ all set; every other way out is an
// exception, so no reader exists with half a header.
void WavReader::ReadHeader(const AudioLimits& limits) {
    if (!source_->CanRead() || !source_->CanSeek()) throw AudioError("WAV: the source cannot be read and sought");
    // Chunk sizes are checked against this stream length; the size field of the RIFF header is not
    // consulted.
    const int64_t end = source_->Length();
    uint8_t head[12];
    ReadHeaderBytes(*source_, head, sizeof head, "the RIFF header (12 bytes)");
    if (std::memcmp(head, "RIFF", 4) != 0) Refuse("not a RIFF file: it begins with " + IdText(head));
    if (std::memcmp(head + 8, "WAVE", 4) != 0) Refuse("not a WAVE form: the RIFF form is " + IdText(head + 8));

    bool haveFormat = false;
    for (int chunks = 0;; ++chunks) {
        // The fmt and data chunks count as well: with a limit of 2, fmt followed directly by data
        // passes, but one more chunk between them is refused. The limit also bounds the walk
        // through a file of many tiny chunks.
        if (chunks == limits.maxChunks) {
            Refuse("more than " + std::to_string(limits.maxChunks) + " chunks before the data chunk (maxChunks)");
        }
        uint8_t header[8];
        const int64_t at = source_->Position();
        // Ending exactly between two chunks is told apart from ending inside a chunk header, which
        // ReadHeaderBytes reports.
        if (at >= end)
            Refuse(haveFormat ? "no data chunk before the end of the file" : "no fmt chunk before the end of the file");
        ReadHeaderBytes(*source_, header, sizeof header, "a chunk header");
        // Held in 64 bits, so a size near 4 GiB stays positive and adding the pad byte cannot
        // overflow.
        const int64_t size = U32(header + 4);
        const int64_t left = end - (at + 8);
        const std::string id = IdText(header);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (haveFormat) Refuse("a second fmt chunk");
            if (size < 16) Refuse("the fmt chunk of " + Bytes(size) + " is shorter than 16 bytes");
            if (size > kMaxFormatChunk) {
                Refuse("the fmt chunk of " + Bytes(size) + " is longer than " + Bytes(kMaxFormatChunk));
            }
            if (size > left)
                Refuse("the fmt chunk of " + Bytes(size) + " runs past the end of the file (" + Bytes(left) + " left)");
            std::vector<uint8_t> chunk(static_cast<size_t>(size));
            ReadHeaderBytes(*source_, chunk.data(), chunk.size(), "the fmt chunk");
            format_ = ParseFormat(chunk, limits);
            haveFormat = true;
            // Steps over the pad byte of an odd-sized chunk, stopping at the end if that byte is
            // missing.
            if (size & 1) source_->Seek(std::min(end, source_->Position() + 1));
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat) Refuse("the data chunk comes before the fmt chunk");
            if (size > left) {
                Refuse("the data chunk of " + Bytes(size) + " runs past the end of the file (" + Bytes(left) +
                       " left)");
            }
            if (size > limits.maxDataBytes) {
                Refuse("the data chunk of " + Bytes(size) + " is larger than the limit of " +
                       Bytes(limits.maxDataBytes) + " (maxDataBytes)");
            }
            // Relies on a fmt chunk having been parsed, which makes blockAlign nonzero. Read may
            // still be asked for part of a frame; only the total must be whole.
            if (size % format_.blockAlign != 0) {
                Refuse("the data chunk of " + Bytes(size) + " is not a whole number of frames of " +
                       Bytes(format_.blockAlign));
            }
            // The walk ends here, so chunks after the data are never looked at.
            dataStart_ = at + 8;
            dataLength_ = size;
            return;
        } else {
            // Chunks are padded to an even size; a missing last pad byte is forgiven.
            const int64_t skip = size + (size & 1);
            if (size > left) {
                Refuse("the chunk " + id + " of " + Bytes(size) + " runs past the end of the file (" + Bytes(left) +
                       " left)");
            }
            // A chunk at 36 with 5 bytes has its successor at 36 + 8 + 6 = 50. In a file of 49
            // bytes the seek stops at 49, and the next round reports the missing chunk.
            source_->Seek(std::min(end, at + 8 + skip));
        }
    }
}

void WavReader::CheckOpen() const {
    if (!open_) throw IO::IOError("the WAV reader is closed");
}

int64_t WavReader::Length() const {
    CheckOpen();
    return dataLength_;
}

int64_t WavReader::Position() const {
    CheckOpen();
    return position_;
}

void WavReader::Seek(int64_t position) {
    CheckOpen();
    if (position < 0) throw IO::IOError("cannot seek a WAV reader to " + std::to_string(position));
    // A position past the end is accepted, and Read then returns 0. The source itself is not moved
    // until Read.
    position_ = position;
}

// Fills the buffer or reads up to the end of the data, whichever comes first: at position 96 of
// 100, a 16-byte buffer receives 4 bytes.
size_t WavReader::Read(std::span<uint8_t> buffer) {
    CheckOpen();
    if (position_ >= dataLength_) return 0;
    const size_t want =
        static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(buffer.size()), dataLength_ - position_));
    // Sought on every call, so a shared source may be moved by its owner between reads.
    source_->Seek(dataStart_ + position_);
    size_t done = 0;
    while (done < want) {
        const size_t got = source_->Read(buffer.subspan(done, want - done));
        // The source gave out before the length its header promised. position_ has not moved yet,
        // so a failed read leaves it where it was.
        if (got == 0)
            throw IO::IOError("the WAV data ended " + std::to_string(dataLength_ - position_ - done) + " bytes early");
        done += got;
    }
    position_ += static_cast<int64_t>(done);
    return done;
}

void WavReader::Write(std::span<const uint8_t>) { throw IO::IOError("a WAV reader cannot be written"); }

void WavReader::Close() {
    if (!open_) return;
    // Cleared before the source is closed, so a second Close does nothing even if the first one
    // threw.
    open_ = false;
    if (owned_) owned_->Close();
}

}  // namespace Tamsel::Audio
