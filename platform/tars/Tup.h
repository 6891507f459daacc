// The TUP version-3 packet: requests to the gateway and its replies.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tars/Options.h"
#include "platform/tars/OutputStream.h"

namespace tamsel {
class TarsStruct;
}

namespace tamsel::tars {

// A version-3 TUP packet: a four-byte big-endian total length that counts itself, then the
// published request-packet structure written bare:
//   1 iVersion (3), 2 cPacketType, 3 iMessageType, 4 iRequestId, 5 sServantName,
//   6 sFuncName, 7 sBuffer (bytes), 8 iTimeout, 9 context and 10 status (maps of strings).
// In version 3, sBuffer holds the attribute map (a map of name to bytes at tag 0); each
// attribute value is one Tars value at tag 0: a record in the wrapped encoding, the return
// code as an int32.
class TupPacket {
public:
    using Attributes = std::map<std::string, std::vector<uint8_t>, std::less<>>;
    using StringMap = std::map<std::string, std::string, std::less<>>;

    int32_t version = 3;
    int32_t packetType = 0;
    int32_t messageType = 0;
    int32_t requestId = 0;
    std::string servantName;
    std::string funcName;
    int32_t timeout = 0;
    StringMap context;
    StringMap status;

    // Attributes: a later value under the same name replaces the earlier one.
    void Put(std::string name, std::vector<uint8_t> value);
    void PutInt32(std::string name, int32_t value);
    void PutStruct(std::string name, const TarsStruct& value);
    const std::vector<uint8_t>* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    const Attributes& attributes() const { return attributes_; }

    // The int32 value under a name, and a record (wrapped) under a name. An attribute that is
    // missing fails with "attribute not found: " and the name; a value that does not read
    // fails as any Tars read does. Both throw DecodeError.
    int32_t GetInt32(std::string_view name, const DecodeOptions& options = kDefaultDecodeOptions) const;
    void GetStruct(std::string_view name, TarsStruct& record, const DecodeOptions& options = kDefaultDecodeOptions) const;

    // Appends the packet to a stream (the stream may be reused; the packet is written in
    // place and its lengths patched afterwards).
    void Encode(OutputStream& os) const;
    std::vector<uint8_t> Encode() const;

    // Reads a whole packet. The length must match the input; only version 3 is read. The
    // header, the context and status maps and the attribute copies share one memory budget
    // (DecodeOptions).
    void Decode(std::span<const uint8_t> bytes, const DecodeOptions& options = kDefaultDecodeOptions);
    static TupPacket Parse(std::span<const uint8_t> bytes, const DecodeOptions& options = kDefaultDecodeOptions);

private:
    Attributes attributes_;
};

// A gateway request written straight into a reusable stream: a version-3 packet with the
// servant and function names and `record` wrapped under the one attribute `attribute`
// ("tReq"), with no buffer of its own in between.
void EncodeTupRequest(OutputStream& os, std::string_view servantName, std::string_view funcName,
                      std::string_view attribute, const TarsStruct& record, int32_t requestId = 0);

}  // namespace tamsel::tars
