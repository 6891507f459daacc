// The reference room's local room server: holds the member list, answers the room's requests
// itself by broadcasting the room events, and, as a pre-listener of every room event, brings
// its records up to date before any normal listener sees the event. Main thread only; a
// request's effects are complete when it returns.
#pragma once

#include <functional>
#include <memory>

#include "core/events/ObjectRef.h"
#include "room/data/NetEventDefine.h"
#include "room/data/RoleData.h"
#include "room/logic/BaseGameManager_bak.h"
#include "room/seats/ChairCfg.h"

namespace Tamsel::HotScripts::AudioRoom {

class AudioRoomNetDataMgr_bak : public BaseGameManager_bak {
public:
    static constexpr const char* kFullName = "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomNetDataMgr_bak";

    // Where the room's seat layout comes from (the seat manager sets it); none or a null
    // layout means no seats: no free seat and every seat counts as taken.
    using ChairLayoutSource = std::function<const ChairLayout*()>;
    ChairLayoutSource chairLayoutSource;

    void Init() override;
    void Start() override;
    void OnDestroy() override;

    // Requests: each answers by broadcasting.
    void ReqInitRoomInfos();
    void ReqEnterRoom();
    void ReqExitRoom(int roleId);
    void ReqChangeChairId(int roleId, int fromChair, int toChair);
    void ReqRoleTalk(int roleId, bool start);

    // Queries.
    std::shared_ptr<RoleData> GetRoleData(int id) const;
    std::shared_ptr<RoleData> GetSelfRoleData() const;
    std::shared_ptr<RoleData> GetRandomRoleData(int exclude) const;
    bool IsChairEmpty(int chairId) const;
    std::shared_ptr<ChairInfo> GetEmptyChair() const;
    bool RemoveTobeRomoved(int id);
    bool RemoveTobeRomoved(const std::shared_ptr<RoleData>& data);

    int TEST_SELF_ID() const { return _test_self_id; }
    // A new value is stored and broadcast as OnCurrentSelectedRoleChanged; an equal one does
    // nothing.
    void TEST_SELF_ID(int value);
    // The member list (the scripts see it as the property RoleData).
    const RoleDataList& RoleInfos() const { return roleInfos; }
    const RoleDataList& TobeRemoved() const { return tobeRemovedRoldInfos; }
    int NextRoleId() const { return nextRoleId; }

private:
    static void OnReqInitRoomInfosRspStatic(Common::ObjectRef payload);
    void OnReqInitRoomInfosRsp(Common::ObjectRef payload);
    void OnRoleEnterNtf(std::shared_ptr<AudioRoom::RoleData> record);
    void OnRoleExitNtf(std::shared_ptr<AudioRoom::RoleData> record);
    void OnAvatarChangedNtf(Common::ObjectRef parts);
    void OnReqChairIdChangedRsp(std::shared_ptr<ChairChangeMsg> payload);
    void OnRoleTypeChangedNtf(int roleId, RoleType roleType);
    void OnOnlineStateChangedNtf(int roleId, RoleOnlineState onlineState);
    void OnSpeechStateChangedNtf(Common::ObjectRef payload);
    void OnActStateChangedNtf(Common::ObjectRef payload);
    void OnSendGiftNtf(int fromRoleId, int toRoleId, int giftId);
    void OnChairIdChangedNtf(int roleId, int fromChair, int toChair);
    void OnRoleHandleGift(int roleId, std::shared_ptr<GiftInfo> gift);

    const ChairLayout* Layout() const { return chairLayoutSource ? chairLayoutSource() : nullptr; }
    bool HoldsId(int id) const;
    static std::shared_ptr<AudioRoom::RoleData> NewRecord(int id, int chairId, std::string name);

    int _test_self_id = -1;
    RoleDataList roleInfos;
    RoleDataList tobeRemovedRoldInfos;
    int nextRoleId = 0;
};

}  // namespace Tamsel::HotScripts::AudioRoom
