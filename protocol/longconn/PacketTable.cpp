/*
 * Maps packet numbers to record descriptors and back through one constant table, kPackets. An
 * incoming number goes through RecordOfPacket to a descriptor, whose create() makes the object to
 * fill; an outgoing record gives its descriptor, which leads back to the number. All lookups scan
 * the table from the top and change nothing. Unknown input gives null in one direction and -1 in
 * the other, so callers must test for both.
 */
#include "protocol/longconn/PacketTable.h"

#include <algorithm>

#include "protocol/longconn/Events.h"
#include "protocol/longconn/Requests.h"

// The descriptors that the generator emits beside each record class.
namespace tamsel::generated {
// A new packet needs a declaration here and a row in kPackets. The name must match the generated
// definition exactly, or the program does not link. The order here has no effect; only the order
// of the rows counts.
extern const tars::RecordInfo kRecordTQueryConnectStatusReq;
extern const tars::RecordInfo kRecordTQueryConnectStatusRsp;
extern const tars::RecordInfo kRecordTStartLiveReq;
extern const tars::RecordInfo kRecordTStartLiveRsp;
extern const tars::RecordInfo kRecordTStopLiveReq;
extern const tars::RecordInfo kRecordTStopLiveRsp;
extern const tars::RecordInfo kRecordTEnterRoomReq;
extern const tars::RecordInfo kRecordTEnterRoomRsp;
extern const tars::RecordInfo kRecordTExitRoomReq;
extern const tars::RecordInfo kRecordTExitRoomRsp;
extern const tars::RecordInfo kRecordTSendDanmakuReq;
extern const tars::RecordInfo kRecordTSendDanmakuRsp;
extern const tars::RecordInfo kRecordTDanmakuEvent;
// The one descriptor whose name differs from its packet's: its row pairs it with kTEnterEvent, so
// looking up 711 gives this record.
extern const tars::RecordInfo kRecordTEnterRoomEvent;
extern const tars::RecordInfo kRecordTExitRoomEvent;
extern const tars::RecordInfo kRecordTOnSeatEvent;
extern const tars::RecordInfo kRecordTOffSeatEvent;
extern const tars::RecordInfo kRecordTGiftEvent;
extern const tars::RecordInfo kRecordTRoomBroadcastLightMsgEvent;
extern const tars::RecordInfo kRecordTUserConnectEvent;
extern const tars::RecordInfo kRecordTUserForbidEvent;
extern const tars::RecordInfo kRecordTUserInfoUpdateEvent;
extern const tars::RecordInfo kRecordTSendIMMessageReq;
extern const tars::RecordInfo kRecordTSendIMMessageRsp;
extern const tars::RecordInfo kRecordTIMMessageEvent;
// A request with no answer record in the table, unlike the other requests here.
extern const tars::RecordInfo kRecordTConfirmReadMessageReq;
extern const tars::RecordInfo kRecordTChangeImSceneEvent;
extern const tars::RecordInfo kRecordTRoomInfoUpdateEvent;
extern const tars::RecordInfo kRecordTRoomUserUpdateEvent;
extern const tars::RecordInfo kRecordTRoomTopIncrementRankUpdate;
extern const tars::RecordInfo kRecordTSeatStateUpdateEvent;
extern const tars::RecordInfo kRecordTRoomSongListUpdateEvent;
// Number 7301 has two names but one row, so a lookup by either name gives this record.
extern const tars::RecordInfo kRecordTRoomSongPlayStateEvent;
}  // namespace tamsel::generated

namespace tamsel::protocol {
namespace {

using namespace generated;

// In the order in which the numbers are announced to the host: requests and answers of the
// room, messages and events first (701 to 711), then the events, connection state and
// updates (712 to 7103). 711 is named kTEnterEvent; 7301 is also kTJoinPhotoEvent and
// carries the song play state.
const PacketEntry kPackets[] = {
    {EPktType::kTStartLiveReq, &kRecordTStartLiveReq},
    {EPktType::kTStartLiveRsp, &kRecordTStartLiveRsp},
    {EPktType::kTStopLiveReq, &kRecordTStopLiveReq},
    {EPktType::kTStopLiveRsp, &kRecordTStopLiveRsp},
    {EPktType::kTEnterRoomReq, &kRecordTEnterRoomReq},
    {EPktType::kTEnterRoomRsp, &kRecordTEnterRoomRsp},
    {EPktType::kTExitRoomReq, &kRecordTExitRoomReq},
    {EPktType::kTExitRoomRsp, &kRecordTExitRoomRsp},
    {EPktType::kTSendDanmakuReq, &kRecordTSendDanmakuReq},
    {EPktType::kTSendIMMessageReq, &kRecordTSendIMMessageReq},
    {EPktType::kTSendDanmakuRsp, &kRecordTSendDanmakuRsp},
    {EPktType::kTSendIMMessageRsp, &kRecordTSendIMMessageRsp},
    {EPktType::kTConfirmReadMessageReq, &kRecordTConfirmReadMessageReq},
    {EPktType::kTDanmakuEvent, &kRecordTDanmakuEvent},
    {EPktType::kTGiftEvent, &kRecordTGiftEvent},
    {EPktType::kTEnterEvent, &kRecordTEnterRoomEvent},
    {EPktType::kTExitRoomEvent, &kRecordTExitRoomEvent},
    {EPktType::kTRoomInfoUpdateEvent, &kRecordTRoomInfoUpdateEvent},
    {EPktType::kTRoomUserUpdateEvent, &kRecordTRoomUserUpdateEvent},
    {EPktType::kTOnSeatEvent, &kRecordTOnSeatEvent},
    {EPktType::kTOffSeatEvent, &kRecordTOffSeatEvent},
    {EPktType::kTChangeImSceneEvent, &kRecordTChangeImSceneEvent},
    {EPktType::kTRoomBroadcastLightMsgEvent, &kRecordTRoomBroadcastLightMsgEvent},
    {EPktType::kTIMMessageEvent, &kRecordTIMMessageEvent},
    {EPktType::kTQueryConnectStatusReq, &kRecordTQueryConnectStatusReq},
    {EPktType::kTQueryConnectStatusRsp, &kRecordTQueryConnectStatusRsp},
    {EPktType::kTUserConnectEvent, &kRecordTUserConnectEvent},
    {EPktType::kTUserForbidEvent, &kRecordTUserForbidEvent},
    {EPktType::kTSeatStateUpdateEvent, &kRecordTSeatStateUpdateEvent},
    {EPktType::kTRoomSongListUpdateEvent, &kRecordTRoomSongListUpdateEvent},
    {EPktType::kTRoomSongPlayStateEvent, &kRecordTRoomSongPlayStateEvent},
    {EPktType::kTUserInfoUpdateEvent, &kRecordTUserInfoUpdateEvent},
    {EPktType::kTRoomTopIncrementRankUpdate, &kRecordTRoomTopIncrementRankUpdate},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run and callers need not copy it.
std::span<const PacketEntry> PacketTable() { return kPackets; }

// The caller does not own the descriptor and must not delete it. If two rows shared a number, the
// upper one would win.
const tars::RecordInfo* RecordOfPacket(int32_t packet) {
    const auto it = std::find_if(std::begin(kPackets), std::end(kPackets), [packet](const PacketEntry& e) { return e.packet == packet; });
    return it != std::end(kPackets) ? it->record : nullptr;
}

// Goes through the lookup first, so an unknown number gives an empty pointer instead of a call
// through null.
std::shared_ptr<TarsStruct> CreateRecordOfPacket(int32_t packet) {
    const tars::RecordInfo* record = RecordOfPacket(packet);
    return record ? record->create() : nullptr;
}

// Descriptors are compared by address, not by content, so a copy of one would not be found. Each
// record has a single row, which makes the answer unambiguous: the descriptor of TEnterRoomEvent
// gives 711.
int32_t PacketOfRecord(const tars::RecordInfo* record) {
    const auto it = std::find_if(std::begin(kPackets), std::end(kPackets), [record](const PacketEntry& e) { return e.record == record; });
    // A null descriptor gives -1 whatever the search returned, just like a record without a row.
    return record && it != std::end(kPackets) ? it->packet : -1;
}

// Asks the object for its descriptor, so a record held by a base reference is still found by its
// own type.
int32_t PacketOfRecord(const TarsStruct& record) { return PacketOfRecord(record.Info()); }

}  // namespace tamsel::protocol
