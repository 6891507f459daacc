// Builds WAV files byte by byte for the reader's tests: a RIFF header and chunks in any
// order, with any sizes, so that each fault can be made on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tamsel::Audio::Testing {

class WavBytes {
public:
    // "RIFF", the size (worked out at Bytes() unless given), and the form type.
    explicit WavBytes(std::string form = "WAVE", std::string riff = "RIFF") {
        Text(riff);
        U32(0);
        Text(form);
    }

    // A format chunk of the usual 16 bytes.
    WavBytes& Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int blockAlign = -1) {
        const uint16_t block = blockAlign >= 0 ? static_cast<uint16_t>(blockAlign) : channels * (bits / 8);
        Text("fmt ");
        U32(16);
        U16(tag);
        U16(channels);
        U32(rate);
        U32(rate * block);
        U16(block);
        U16(bits);
        return *this;
    }
    // An extensible format chunk (40 bytes) wrapping the sub-format `sub`.
    WavBytes& FmtExtensible(uint16_t sub, uint16_t channels, uint32_t rate, uint16_t bits) {
        const uint16_t block = channels * (bits / 8);
        Text("fmt ");
        U32(40);
        U16(0xFFFE);
        U16(channels);
        U32(rate);
        U32(rate * block);
        U16(block);
        U16(bits);
        U16(22);
        U16(bits);
        U32(channels == 1 ? 4 : 3);
        U16(sub);
        for (uint8_t b : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}) {
            bytes_.push_back(b);
        }
        return *this;
    }
    // A chunk with these contents, its size field as given (default: the contents' size),
    // padded to an even length unless `pad` is false.
    WavBytes& Chunk(const std::string& id, const std::vector<uint8_t>& contents, int64_t declared = -1,
                    bool pad = true) {
        Text(id);
        U32(static_cast<uint32_t>(declared >= 0 ? declared : static_cast<int64_t>(contents.size())));
        bytes_.insert(bytes_.end(), contents.begin(), contents.end());
        if (pad && (contents.size() & 1)) bytes_.push_back(0);
        return *this;
    }
    WavBytes& Data(const std::vector<uint8_t>& samples, int64_t declared = -1) {
        return Chunk("data", samples, declared, false);
    }
    WavBytes& Raw(const std::vector<uint8_t>& bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out = bytes_;
        const uint32_t size = static_cast<uint32_t>(out.size() - 8);
        for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(size >> (8 * i));
        return out;
    }

    static std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
        std::vector<uint8_t> out;
        for (int16_t s : samples) {
            out.push_back(static_cast<uint8_t>(s));
            out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
        }
        return out;
    }

private:
    void Text(const std::string& text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
    void U16(uint16_t v) {
        bytes_.push_back(static_cast<uint8_t>(v));
        bytes_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }

    std::vector<uint8_t> bytes_;
};

}  // namespace Tamsel::Audio::Testing
