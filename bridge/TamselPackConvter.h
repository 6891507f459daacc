// The long-connection frames that travel through the host's socket as base64 text, and the bare
// records the host passes. A frame is five big-endian 32-bit integers (packet number, app id,
// sequence number, header length H, body length B), the Header record (the sender's PlenthId)
// in its bare encoding, and the body record in its bare encoding. One sequence counter serves
// the process: the first frame carries 1048577, and after 2147483647 the count goes on at
// 1048576. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/host/Base64.h"
#include "platform/tars/TarsStruct.h"

namespace Tamsel {

class TamselPackConvter {
public:
    static constexpr const char* TAG = "Unity[TamselPackConvter]";
    static constexpr int32_t kSequenceRestart = 0x100000;

    static inline int32_t sAppId = 99;
    // The last sequence number used.
    static inline int32_t sSequence = kSequenceRestart;
    // Frames carry the header-length field and the header; off, four integers and the body.
    static inline bool WSS_Head_PLENTH_ENABLED = true;

    // The frame of one record of the packet table; empty (with an error line, the counter
    // left alone) for a record outside it. Asks the host for the sender's PlenthId once the
    // network manager exists; before, the header is empty (with an error line).
    static std::vector<uint8_t> Wrap(const tamsel::TarsStruct& req);

    struct Unwrapped {
        int32_t uri;
        std::shared_ptr<tamsel::TarsStruct> record;
    };
    // The packet number and a new record of its class read from the frame's body; none (with
    // an error line) for a number outside the packet table. A frame too short for its
    // integers or its header raises Common::ArgumentException; a body that does not read as
    // the record raises tamsel::tars::DecodeError.
    static std::optional<Unwrapped> Unwrap(std::span<const uint8_t> bytes);

    // The integer fields of a frame (headerLength is -1 in the form without a header).
    struct Head {
        int32_t uri;
        int32_t app;
        int32_t sequence;
        int32_t headerLength;
        int32_t bodyLength;
        size_t bodyOffset() const { return headerLength < 0 ? 16 : 20 + static_cast<size_t>(headerLength); }
    };
    // Raises Common::ArgumentException for a frame shorter than its integers.
    static Head ReadHead(std::span<const uint8_t> bytes);

    // A new T read from the base64 text of its bare encoding; "" gives a record with all its
    // constructor values. Throws Base64::Base64Error or tamsel::tars::DecodeError.
    template <class T>
    static std::shared_ptr<T> Decode(std::string_view message) {
        return tamsel::tars::DecodeBare<T>(Base64::Decode(message));
    }

    // The int in the first 4 bytes; fewer raise Common::ArgumentException.
    static int32_t BytesToInt32(std::span<const uint8_t> bytes, bool littleEndian);
    static std::array<uint8_t, 4> Int32ToBytes(int32_t value, bool littleEndian);
};

}  // namespace Tamsel
