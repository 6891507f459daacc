#include "protocol/longconn/PacketTable.h"

#include <algorithm>

#include "protocol/longconn/Events.h"
#include "protocol/longconn/Requests.h"

// The descriptors that the generator emits beside each record class.
namespace tamsel::generated {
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
extern const tars::RecordInfo kRecordTConfirmReadMessageReq;
extern const tars::RecordInfo kRecordTChangeImSceneEvent;
extern const tars::RecordInfo kRecordTRoomInfoUpdateEvent;
extern const tars::RecordInfo kRecordTRoomUserUpdateEvent;
extern const tars::RecordInfo kRecordTRoomTopIncrementRankUpdate;
extern const tars::RecordInfo kRecordTSeatStateUpdateEvent;
extern const tars::RecordInfo kRecordTRoomSongListUpdateEvent;
extern const tars::RecordInfo kRecordTRoomSongPlayStateEvent;
}  // namespace tamsel::generated

namespace tamsel::protocol {
namespace {

using namespace generated;

// 711 is named kTEnterEvent; 7301 is also kTJoinPhotoEvent and carries the song play state.
const PacketEntry kPackets[] = {
    {EPktType::kTQueryConnectStatusReq, &kRecordTQueryConnectStatusReq},
    {EPktType::kTQueryConnectStatusRsp, &kRecordTQueryConnectStatusRsp},
    {EPktType::kTStartLiveReq, &kRecordTStartLiveReq},
    {EPktType::kTStartLiveRsp, &kRecordTStartLiveRsp},
    {EPktType::kTStopLiveReq, &kRecordTStopLiveReq},
    {EPktType::kTStopLiveRsp, &kRecordTStopLiveRsp},
    {EPktType::kTEnterRoomReq, &kRecordTEnterRoomReq},
    {EPktType::kTEnterRoomRsp, &kRecordTEnterRoomRsp},
    {EPktType::kTExitRoomReq, &kRecordTExitRoomReq},
    {EPktType::kTExitRoomRsp, &kRecordTExitRoomRsp},
    {EPktType::kTSendDanmakuReq, &kRecordTSendDanmakuReq},
    {EPktType::kTSendDanmakuRsp, &kRecordTSendDanmakuRsp},
    {EPktType::kTDanmakuEvent, &kRecordTDanmakuEvent},
    {EPktType::kTEnterEvent, &kRecordTEnterRoomEvent},
    {EPktType::kTExitRoomEvent, &kRecordTExitRoomEvent},
    {EPktType::kTOnSeatEvent, &kRecordTOnSeatEvent},
    {EPktType::kTOffSeatEvent, &kRecordTOffSeatEvent},
    {EPktType::kTGiftEvent, &kRecordTGiftEvent},
    {EPktType::kTRoomBroadcastLightMsgEvent, &kRecordTRoomBroadcastLightMsgEvent},
    {EPktType::kTUserConnectEvent, &kRecordTUserConnectEvent},
    {EPktType::kTUserForbidEvent, &kRecordTUserForbidEvent},
    {EPktType::kTUserInfoUpdateEvent, &kRecordTUserInfoUpdateEvent},
    {EPktType::kTSendIMMessageReq, &kRecordTSendIMMessageReq},
    {EPktType::kTSendIMMessageRsp, &kRecordTSendIMMessageRsp},
    {EPktType::kTIMMessageEvent, &kRecordTIMMessageEvent},
    {EPktType::kTConfirmReadMessageReq, &kRecordTConfirmReadMessageReq},
    {EPktType::kTChangeImSceneEvent, &kRecordTChangeImSceneEvent},
    {EPktType::kTRoomInfoUpdateEvent, &kRecordTRoomInfoUpdateEvent},
    {EPktType::kTRoomUserUpdateEvent, &kRecordTRoomUserUpdateEvent},
    {EPktType::kTRoomTopIncrementRankUpdate, &kRecordTRoomTopIncrementRankUpdate},
    {EPktType::kTSeatStateUpdateEvent, &kRecordTSeatStateUpdateEvent},
    {EPktType::kTRoomSongListUpdateEvent, &kRecordTRoomSongListUpdateEvent},
    {EPktType::kTRoomSongPlayStateEvent, &kRecordTRoomSongPlayStateEvent},
};

}  // namespace

std::span<const PacketEntry> PacketTable() { return kPackets; }

const tars::RecordInfo* RecordOfPacket(int32_t packet) {
    const auto it = std::find_if(std::begin(kPackets), std::end(kPackets), [packet](const PacketEntry& e) { return e.packet == packet; });
    return it != std::end(kPackets) ? it->record : nullptr;
}

std::shared_ptr<TarsStruct> CreateRecordOfPacket(int32_t packet) {
    const tars::RecordInfo* record = RecordOfPacket(packet);
    return record ? record->create() : nullptr;
}

int32_t PacketOfRecord(const tars::RecordInfo* record) {
    const auto it = std::find_if(std::begin(kPackets), std::end(kPackets), [record](const PacketEntry& e) { return e.record == record; });
    return record && it != std::end(kPackets) ? it->packet : -1;
}

int32_t PacketOfRecord(const TarsStruct& record) { return PacketOfRecord(record.Info()); }

}  // namespace tamsel::protocol
