// The room's event ids with their payloads. Requests end in Req, responses in Rsp and
// notifications in Ntf; the local room server produces all of them itself.
#pragma once

#include <memory>

#include "core/events/EventMsgObject.h"
#include "room/data/RoleData.h"

namespace Tamsel::HotScripts::AudioRoom {

struct NetEventDefine {
    enum : int {
        OnReqInitRoomInfoRsp = 10000,     // InitRoomInfoMsg (listeners take an object and test its type)
        OnRoleEnterNtf = 10001,           // shared_ptr<RoleData>
        OnRoleExitNtf = 10002,            // shared_ptr<RoleData>
        OnAvatarChangedNtf = 10003,       // list of text
        OnReqChairIdChangedRsp = 10004,   // ChairChangeMsg: member, from seat, to seat, success
        OnRoleTypeChangedNtf = 10005,     // (int member, RoleType)
        OnOnlineStateChangedNtf = 10006,  // (int member, RoleOnlineState)
        OnSpeechStateChangedNtf = 10007,  // SpeechMsg: member, speaking (taken as an object)
        OnActStateChangedNtf = 10008,     // an object
        OnSendGiftNtf = 10009,            // (int sender, int receiver, int gift id)
        OnChairIdChangedNtf = 10010,      // (int member, int from seat, int to seat)
    };
};

using InitRoomInfoMsg = Common::EventMsgObject<RoleDataList>;
using ChairChangeMsg = Common::EventMsgObject<int, int, int, bool>;
using SpeechMsg = Common::EventMsgObject<int, bool>;

}  // namespace Tamsel::HotScripts::AudioRoom
