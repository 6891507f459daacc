// Fuzz target for the TUP reader: a packet that decodes must encode to bytes that decode to a
// packet encoding to the same bytes; its "" and "tRsp" attributes are read as the HTTP channel
// reads them (an int32 code and a record).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/tars/Errors.h"
#include "platform/tars/Tup.h"
#include "protocol/shared/User.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tamsel::tars::TupPacket packet;
    try {
        packet.Decode(std::span<const uint8_t>(data, size));
    } catch (const tamsel::tars::DecodeError&) {
        return 0;
    }
    const std::vector<uint8_t> first = packet.Encode();
    tamsel::tars::TupPacket again;
    try {
        again.Decode(first);
    } catch (const tamsel::tars::DecodeError& e) {
        std::fprintf(stderr, "fuzz_tup: own encoding does not decode: %s\n", e.what());
        std::abort();
    }
    if (again.Encode() != first) {
        std::fprintf(stderr, "fuzz_tup: encoding differs the second time round\n");
        std::abort();
    }
    try {
        (void)again.GetInt32("");
    } catch (const tamsel::tars::DecodeError&) {
    }
    try {
        tamsel::UserInfo info;
        again.GetStruct("tRsp", info);
    } catch (const tamsel::tars::DecodeError&) {
    }
    return 0;
}
