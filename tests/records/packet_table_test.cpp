// The long-connection packet table both ways: the 33 numbers in announcement order with the
// record each carries, record class to number (-1 when absent), and numbers outside the table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "protocol/Registry.h"
#include "protocol/longconn/PacketTable.h"
#include "protocol/longconn/Requests.h"

namespace {

struct Packet {
    int32_t number;
    const char* record;
};

// In announcement order: the room's requests and answers, messages and events (701 to 711),
// then the events, connection state and updates (712 to 7103).
const Packet kTable[] = {
    {701, "TStartLiveReq"},
    {702, "TStartLiveRsp"},
    {703, "TStopLiveReq"},
    {704, "TStopLiveRsp"},
    {705, "TEnterRoomReq"},
    {706, "TEnterRoomRsp"},
    {707, "TExitRoomReq"},
    {708, "TExitRoomRsp"},
    {709, "TSendDanmakuReq"},
    {6001, "TSendIMMessageReq"},
    {729, "TSendDanmakuRsp"},
    {6002, "TSendIMMessageRsp"},
    {6004, "TConfirmReadMessageReq"},
    {710, "TDanmakuEvent"},
    {719, "TGiftEvent"},
    {711, "TEnterRoomEvent"},
    {712, "TExitRoomEvent"},
    {7100, "TRoomInfoUpdateEvent"},
    {7101, "TRoomUserUpdateEvent"},
    {715, "TOnSeatEvent"},
    {718, "TOffSeatEvent"},
    {6005, "TChangeImSceneEvent"},
    {721, "TRoomBroadcastLightMsgEvent"},
    {6003, "TIMMessageEvent"},
    {210, "TQueryConnectStatusReq"},
    {211, "TQueryConnectStatusRsp"},
    {2001, "TUserConnectEvent"},
    {2002, "TUserForbidEvent"},
    {7110, "TSeatStateUpdateEvent"},
    {7300, "TRoomSongListUpdateEvent"},
    {7301, "TRoomSongPlayStateEvent"},
    {2003, "TUserInfoUpdateEvent"},
    {7103, "TRoomTopIncrementRankUpdate"},
};

TEST(PacketTable, HoldsTheThirtyThreeNumbersInOrder) {
    const auto table = tamsel::protocol::PacketTable();
    ASSERT_EQ(table.size(), std::size(kTable));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].packet, kTable[i].number);
        EXPECT_STREQ(table[i].record->name, kTable[i].record);
    }
}

TEST(PacketTable, MapsNumbersToRecordsAndBack) {
    for (const Packet& p : kTable) {
        SCOPED_TRACE(p.record);
        EXPECT_STREQ(tamsel::protocol::RecordOfPacket(p.number)->name, p.record);
        const auto record = tamsel::protocol::CreateRecordOfPacket(p.number);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->Info()->name, p.record);
        EXPECT_EQ(tamsel::protocol::PacketOfRecord(*record), p.number);
        EXPECT_EQ(tamsel::protocol::PacketOfRecord(tamsel::protocol::FindRecord(p.record)), p.number);
    }
    // Every other record class has no number, the long-connection ones outside the table included.
    std::set<std::string> inTable;
    for (const Packet& p : kTable) inTable.insert(p.record);
    for (const auto* info : tamsel::protocol::AllRecords()) {
        if (!inTable.count(info->name)) {
            EXPECT_EQ(tamsel::protocol::PacketOfRecord(info), -1) << info->name;
        }
    }
    EXPECT_EQ(tamsel::protocol::PacketOfRecord(nullptr), -1);
}

TEST(PacketTable, NumbersOutsideTheTableYieldNoRecord) {
    std::set<int32_t> inTable;
    for (const Packet& p : kTable) inTable.insert(p.number);
    const auto& packets = tamsel::EPktType::Info();
    ASSERT_EQ(packets.memberCount, 73u);
    for (const auto& m : packets.Members()) {
        if (inTable.count(m.value)) continue;
        EXPECT_EQ(tamsel::protocol::RecordOfPacket(m.value), nullptr) << m.name;
        EXPECT_EQ(tamsel::protocol::CreateRecordOfPacket(m.value), nullptr) << m.name;
    }
    EXPECT_EQ(tamsel::protocol::RecordOfPacket(tamsel::EPktType::kTRelationPetPointChangeEvent), nullptr);
    EXPECT_EQ(tamsel::protocol::RecordOfPacket(0), nullptr);
    EXPECT_EQ(tamsel::protocol::RecordOfPacket(-1), nullptr);
}

TEST(PacketTable, MemberNamesFollowTheRecordNames) {
    // kT + name carries T + name; 711 alone is named kTEnterEvent and carries TEnterRoomEvent.
    for (const Packet& p : kTable) {
        const std::string member = tamsel::EPktType::Name(p.number);
        if (p.number == tamsel::EPktType::kTEnterEvent) {
            EXPECT_EQ(member, "kTEnterEvent");
        } else {
            std::string expected = "k";
            expected += p.record;
            EXPECT_EQ(member, expected) << p.number;
        }
    }
    // 7301 has two names; the first declared names the value.
    EXPECT_EQ(tamsel::EPktType::kTJoinPhotoEvent, tamsel::EPktType::kTRoomSongPlayStateEvent);
    EXPECT_STREQ(tamsel::EPktType::Name(7301), "kTRoomSongPlayStateEvent");
}

}  // namespace
