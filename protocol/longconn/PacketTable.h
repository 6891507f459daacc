// The long-connection packet table: which record each framed packet number carries. Only these
// numbers are announced to the host, written into outgoing frames and read from incoming ones.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/tars/Descriptor.h"
#include "platform/tars/TarsStruct.h"

namespace tamsel::protocol {

struct PacketEntry {
    int32_t packet;                  // an EPktType value
    const tars::RecordInfo* record;  // the record the packet carries
};

// The 33 entries, in the order in which they are announced to the host.
std::span<const PacketEntry> PacketTable();

// The record a packet number carries, or null for a number outside the table.
const tars::RecordInfo* RecordOfPacket(int32_t packet);
// A new record for an incoming frame's packet number, or null for a number outside the table.
std::shared_ptr<TarsStruct> CreateRecordOfPacket(int32_t packet);

// The packet number of a record class, or -1 when the table has none for it.
int32_t PacketOfRecord(const tars::RecordInfo* record);
int32_t PacketOfRecord(const TarsStruct& record);

}  // namespace tamsel::protocol
