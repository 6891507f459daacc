// The long-connection packet table and the built-in gateway settings. The packet table holds
// the 33 packet numbers in the order in which they are announced to the host, each with the
// record class its frames carry.
#pragma once

#include <cstdint>
#include <span>

#include "platform/tars/Descriptor.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/longconn/PacketTable.h"

namespace Tamsel {

class TamselNetConfig {
public:
    // The built-in test gateway (HTTPS, path "/tup"); its host is the build setting
    // TAMSEL_TEST_GATEWAY_HOST.
    static const char* const HttpTestURL;
    static constexpr const char* HttpServant = "tamselui";

    static std::span<const tamsel::protocol::PacketEntry> UriClasses() { return tamsel::protocol::PacketTable(); }
    // The record class of a packet number, or none.
    static const tamsel::tars::RecordInfo* GetTarsByUri(int32_t uri) { return tamsel::protocol::RecordOfPacket(uri); }
    // The packet number of a record class, or -1.
    static int32_t GetUriByTars(const tamsel::tars::RecordInfo* tarsType) {
        return tamsel::protocol::PacketOfRecord(tarsType);
    }
    static int32_t GetUriByTars(const tamsel::TarsStruct& record) { return tamsel::protocol::PacketOfRecord(record); }
};

}  // namespace Tamsel
