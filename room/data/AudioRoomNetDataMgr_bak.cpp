/*
 * Plays the room's server in-process: a request builds a message and broadcasts it, and this same
 * object, listening ahead of the normal listeners, applies it to its records. State therefore
 * changes in the handlers, not in the requests, and an event broadcast from elsewhere has the same
 * effect. Members live in roleInfos; on exit they move to tobeRemovedRoldInfos and stay there
 * until RemoveTobeRomoved is called. Init must run before any request, or the broadcasts leave the
 * records unchanged, and OnDestroy undoes its registrations.
 */
#include "room/data/AudioRoomNetDataMgr_bak.h"

#include <algorithm>
#include <string>
#include <utility>

#include "bridge/GameEventDefine.h"
#include "core/events/EventCenter.h"
#include "platform/delegate/HashCode.h"
#include "platform/engine/Console.h"
#include "platform/engine/Random.h"

namespace Tamsel::HotScripts::AudioRoom {
namespace {

using Common::Delegate;
using Common::EventCenter;
using Engine::Console;

// The delegate is built on the first call only; later calls return that same one whatever fn they
// pass. Init and OnDestroy thus hand over the same listener.
const Delegate<Common::ObjectRef>& StaticInitListener(void (*fn)(Common::ObjectRef)) {
    static const Delegate<Common::ObjectRef> listener(fn, "OnReqInitRoomInfosRspStatic");
    return listener;
}

// Ids start at 0 but names count from 1, so id 0 becomes "机器人-1".
std::string RobotName(int id) { return "机器人-" + std::to_string(id + 1); }

}  // namespace

// Both seat fields start equal, meaning no move has happened yet. Everything else keeps the
// defaults of RoleData, so callers set the act state themselves.
std::shared_ptr<RoleData> AudioRoomNetDataMgr_bak::NewRecord(int id, int chairId, std::string name) {
    auto record = std::make_shared<AudioRoom::RoleData>();
    record->id = id;
    record->chairId = chairId;
    record->lastChairId = chairId;
    record->name = std::move(name);
    return record;
}

void AudioRoomNetDataMgr_bak::Init() {
    BaseGameManager_bak::Init();
    using M = AudioRoomNetDataMgr_bak;
    using Def = NetEventDefine;
    // The static handler goes first; OnDestroy removes it by name since it has no object.
    EventCenter::AddPreListener(Def::OnReqInitRoomInfoRsp, StaticInitListener(&M::OnReqInitRoomInfosRspStatic));
    // From here on the delegates are bound to this object. Their parameter types follow the
    // payload of each event, so a changed payload needs a change here and in the handler.
    EventCenter::AddPreListener(Def::OnReqInitRoomInfoRsp,
                                Delegate<Common::ObjectRef>(this, &M::OnReqInitRoomInfosRsp, "OnReqInitRoomInfosRsp"));
    EventCenter::AddPreListener(Def::OnRoleEnterNtf, Delegate<std::shared_ptr<AudioRoom::RoleData>>(
                                                         this, &M::OnRoleEnterNtf, "OnRoleEnterNtf"));
    EventCenter::AddPreListener(
        Def::OnRoleExitNtf, Delegate<std::shared_ptr<AudioRoom::RoleData>>(this, &M::OnRoleExitNtf, "OnRoleExitNtf"));
    EventCenter::AddPreListener(Def::OnAvatarChangedNtf,
                                Delegate<Common::ObjectRef>(this, &M::OnAvatarChangedNtf, "OnAvatarChangedNtf"));
    EventCenter::AddPreListener(
        Def::OnReqChairIdChangedRsp,
        Delegate<std::shared_ptr<ChairChangeMsg>>(this, &M::OnReqChairIdChangedRsp, "OnReqChairIdChangedRsp"));
    EventCenter::AddPreListener(Def::OnRoleTypeChangedNtf,
                                Delegate<int, RoleType>(this, &M::OnRoleTypeChangedNtf, "OnRoleTypeChangedNtf"));
    EventCenter::AddPreListener(
        Def::OnOnlineStateChangedNtf,
        Delegate<int, RoleOnlineState>(this, &M::OnOnlineStateChangedNtf, "OnOnlineStateChangedNtf"));
    EventCenter::AddPreListener(
        Def::OnSpeechStateChangedNtf,
        Delegate<Common::ObjectRef>(this, &M::OnSpeechStateChangedNtf, "OnSpeechStateChangedNtf"));
    EventCenter::AddPreListener(Def::OnActStateChangedNtf,
                                Delegate<Common::ObjectRef>(this, &M::OnActStateChangedNtf, "OnActStateChangedNtf"));
    EventCenter::AddPreListener(Def::OnSendGiftNtf, Delegate<int, int, int>(this, &M::OnSendGiftNtf, "OnSendGiftNtf"));
    EventCenter::AddPreListener(Def::OnChairIdChangedNtf,
                                Delegate<int, int, int>(this, &M::OnChairIdChangedNtf, "OnChairIdChangedNtf"));
    // This id comes from GameEventDefine, unlike the others, which are the room's own net events.
    EventCenter::AddPreListener(GameEventDefine::OnRoleHandleGift, Delegate<int, std::shared_ptr<GiftInfo>>(
                                                                       this, &M::OnRoleHandleGift, "OnRoleHandleGift"));
}

void AudioRoomNetDataMgr_bak::Start() { BaseGameManager_bak::Start(); }

void AudioRoomNetDataMgr_bak::OnDestroy() {
    EventCenter::RemovePreListener(NetEventDefine::OnReqInitRoomInfoRsp,
                                   StaticInitListener(&AudioRoomNetDataMgr_bak::OnReqInitRoomInfosRspStatic));
    // Keyed by this object's hash code, this covers the listeners bound to it in Init. It runs
    // before the base class is torn down.
    EventCenter::RemoveAllListeners(Common::GetHashCode(*this));
    BaseGameManager_bak::OnDestroy();
}

// --- requests

void AudioRoomNetDataMgr_bak::ReqInitRoomInfos() {
    Console::Log("ReqInitRoomInfosRsp");
    // Gives one or two members: the upper bound is left out, which the indexing in
    // GetRandomRoleData also relies on.
    int count = Engine::Random::Range(1, 3);
    auto message = std::make_shared<InitRoomInfoMsg>();
    // Member i gets seat i, so the starting members never share a seat.
    for (int i = 0; i < count; ++i) message->t.push_back(NewRecord(i, i, RobotName(i)));
    EventCenter::Broadcast(NetEventDefine::OnReqInitRoomInfoRsp, message);
    // With a count of 2 the ids 0 and 1 are in use, so the next newcomer is tried with 2.
    nextRoleId = count;
}

// Both lists are searched because OnRoleExitNtf moves a record from one to the other, and its id
// stays in use until the record is dropped.
bool AudioRoomNetDataMgr_bak::HoldsId(int id) const {
    auto has = [id](const auto& list) {
        return std::any_of(list.begin(), list.end(), [id](const auto& r) { return r->id == id; });
    };
    return has(roleInfos) || has(tobeRemovedRoldInfos);
}

void AudioRoomNetDataMgr_bak::ReqEnterRoom() {
    // A full room, or one without a layout, ends the request silently: no event goes out and no id
    // is used up.
    auto seat = GetEmptyChair();
    if (!seat) return;
    // An id still held (present or walking out) would bind the new avatar to the older record.
    while (HoldsId(nextRoleId)) ++nextRoleId;
    // ReqChangeChairId can bring in a member under an id of the caller's choice. If 2 is next but
    // already held that way, the newcomer gets 3 and the counter moves on to 4.
    int id = nextRoleId++;
    EventCenter::Broadcast(NetEventDefine::OnRoleEnterNtf, NewRecord(id, seat->idx, RobotName(id)));
}

void AudioRoomNetDataMgr_bak::ReqExitRoom(int roleId) {
    // The stored record itself is sent. The pre-listener has already cleared its seat when normal
    // listeners see it, so they find the old seat in lastChairId. An unknown id sends nothing.
    if (auto member = GetRoleData(roleId)) EventCenter::Broadcast(NetEventDefine::OnRoleExitNtf, member);
}

void AudioRoomNetDataMgr_bak::ReqChangeChairId(int roleId, int fromChair, int toChair) {
    // Decided before the broadcast and kept, because a granted move fills the seat and asking
    // again afterwards would give false.
    bool ok = IsChairEmpty(toChair);
    auto message = std::make_shared<ChairChangeMsg>();
    message->t = roleId;
    message->t1 = fromChair;
    message->t2 = toChair;
    message->t3 = ok;
    EventCenter::Broadcast(NetEventDefine::OnReqChairIdChangedRsp, message);
    // A granted seat for an unknown id also brings that member in. The response had no record to
    // update, so the new one starts with the seat. The name uses the id as it is: 5 gives "机器人5",
    // where RobotName would give "机器人-6".
    if (ok && !GetRoleData(roleId)) {
        EventCenter::Broadcast(NetEventDefine::OnRoleEnterNtf,
                               NewRecord(roleId, toChair, "机器人" + std::to_string(roleId)));
    }
}

void AudioRoomNetDataMgr_bak::ReqRoleTalk(int roleId, bool start) {
    auto message = std::make_shared<SpeechMsg>();
    message->t = roleId;
    message->t1 = start;
    EventCenter::Broadcast(NetEventDefine::OnSpeechStateChangedNtf, message);
}

// --- queries

std::shared_ptr<RoleData> AudioRoomNetDataMgr_bak::GetRoleData(int id) const {
    // Returns the stored record, not a copy, so a caller's changes are seen by everyone who holds
    // it.
    auto it = std::find_if(roleInfos.begin(), roleInfos.end(), [id](const auto& r) { return r->id == id; });
    return it == roleInfos.end() ? nullptr : *it;
}

// The selected id starts at -1, while the ids handed out here start at 0, so the result is
// normally null until TEST_SELF_ID selects a present member.
std::shared_ptr<RoleData> AudioRoomNetDataMgr_bak::GetSelfRoleData() const { return GetRoleData(_test_self_id); }

std::shared_ptr<RoleData> AudioRoomNetDataMgr_bak::GetRandomRoleData(int exclude) const {
    RoleDataList others;
    for (const auto& r : roleInfos)
        if (r->id != exclude) others.push_back(r);
    if (others.empty()) return nullptr;
    // The size is passed as the excluded upper bound: with three candidates the index is 0, 1 or
    // 2.
    return others[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(others.size())))];
}

// True only for a seat that is in the layout and that no present member holds. A member on the way
// out no longer counts, so the seat is free as soon as the exit is handled.
bool AudioRoomNetDataMgr_bak::IsChairEmpty(int chairId) const {
    const ChairLayout* layout = Layout();
    if (!layout) return false;
    const auto& seats = layout->ChairInfos();
    bool exists = std::any_of(seats.begin(), seats.end(), [chairId](const auto& s) { return s && s->idx == chairId; });
    if (!exists) return false;
    return std::none_of(roleInfos.begin(), roleInfos.end(), [chairId](const auto& r) { return r->chairId == chairId; });
}

std::shared_ptr<ChairInfo> AudioRoomNetDataMgr_bak::GetEmptyChair() const {
    const ChairLayout* layout = Layout();
    if (!layout) return nullptr;
    // Takes the first free seat in layout order, not a random one; null entries are skipped.
    for (const auto& seat : layout->ChairInfos()) {
        if (!seat) continue;
        bool taken =
            std::any_of(roleInfos.begin(), roleInfos.end(), [&](const auto& r) { return r->chairId == seat->idx; });
        if (!taken) return seat;
    }
    return nullptr;
}

// Nothing else in this class takes records out of this list, so until this call succeeds HoldsId
// keeps the id reserved. Returns false if no such record is waiting.
bool AudioRoomNetDataMgr_bak::RemoveTobeRomoved(int id) {
    auto it = std::find_if(tobeRemovedRoldInfos.begin(), tobeRemovedRoldInfos.end(),
                           [id](const auto& r) { return r->id == id; });
    if (it == tobeRemovedRoldInfos.end()) return false;
    tobeRemovedRoldInfos.erase(it);
    return true;
}

// Matches by id, not by object, so a different record with the same id also works.
bool AudioRoomNetDataMgr_bak::RemoveTobeRomoved(const std::shared_ptr<AudioRoom::RoleData>& data) {
    return data ? RemoveTobeRomoved(data->id) : false;
}

void AudioRoomNetDataMgr_bak::TEST_SELF_ID(int value) {
    if (value == _test_self_id) return;
    // Stored before the broadcast, so a listener that reads the value back gets the new one.
    _test_self_id = value;
    EventCenter::Broadcast(GameEventDefine::OnCurrentSelectedRoleChanged, value);
}

// --- pre-listeners

void AudioRoomNetDataMgr_bak::OnReqInitRoomInfosRspStatic(Common::ObjectRef) {
    Console::Log("!!!!!! test static method -------- OnReqInitRoomInfosRsp1111");
}

void AudioRoomNetDataMgr_bak::OnReqInitRoomInfosRsp(Common::ObjectRef payload) {
    Console::Log("OnReqInitRoomInfosRsp");
    // The payload is a plain object reference; one that is not an InitRoomInfoMsg leaves the
    // member list as it was.
    auto message = payload.As<InitRoomInfoMsg>();
    if (!message) return;
    RoleDataList members;
    for (const auto& listed : message->t) {
        if (!listed) continue;
        // The list is built from fresh records, so the message's own objects stay separate from
        // the stored ones. These members start already seated.
        auto record = NewRecord(listed->id, listed->chairId, listed->name);
        record->actState = RoleActState::SITDOWN_IDLE;
        members.push_back(std::move(record));
    }
    // Replaces the whole list at once. Earlier members are dropped without passing through the
    // list of those walking out.
    roleInfos = std::move(members);
}

void AudioRoomNetDataMgr_bak::OnRoleEnterNtf(std::shared_ptr<AudioRoom::RoleData> record) {
    Console::Log("OnRoleEnterNtf");
    if (!record) return;
    // Only id, seat and name are carried over. Normal listeners receive the sender's record, so
    // whoever needs the stored one must fetch it with GetRoleData.
    auto copy = NewRecord(record->id, record->chairId, record->name);
    copy->actState = RoleActState::MOVING;
    roleInfos.push_back(std::move(copy));
}

void AudioRoomNetDataMgr_bak::OnRoleExitNtf(std::shared_ptr<AudioRoom::RoleData> record) {
    Console::Log("OnRoleExitNtf");
    if (!record) return;
    auto it = std::find_if(roleInfos.begin(), roleInfos.end(), [&](const auto& r) { return r->id == record->id; });
    if (it == roleInfos.end()) return;
    // Holds the record before the erase makes the iterator invalid; the same object then moves to
    // the other list.
    auto member = *it;
    // The old seat must be saved before it is cleared: a member on seat 3 ends with lastChairId 3
    // and chairId -1.
    member->lastChairId = member->chairId;
    member->chairId = -1;
    roleInfos.erase(it);
    tobeRemovedRoldInfos.push_back(std::move(member));
}

void AudioRoomNetDataMgr_bak::OnAvatarChangedNtf(Common::ObjectRef) {}

void AudioRoomNetDataMgr_bak::OnReqChairIdChangedRsp(std::shared_ptr<ChairChangeMsg> payload) {
    if (!payload) return;
    Console::Log("玩家" + std::to_string(payload->t) + "申请座位" + std::to_string(payload->t2) +
                 (payload->t3 ? "成功" : "失败") + "！");
    // A refusal is logged above but changes no record.
    if (!payload->t3) return;
    if (auto member = GetRoleData(payload->t)) {
        member->chairId = payload->t2;
        // The previous seat is the one the requester named, not the one the record held.
        member->lastChairId = payload->t1;
    }
}

void AudioRoomNetDataMgr_bak::OnRoleTypeChangedNtf(int, RoleType) {}
void AudioRoomNetDataMgr_bak::OnOnlineStateChangedNtf(int, RoleOnlineState) {}

void AudioRoomNetDataMgr_bak::OnSpeechStateChangedNtf(Common::ObjectRef payload) {
    auto message = payload.As<SpeechMsg>();
    if (!message) return;
    // Goes through the setter instead of writing the field, because the setter also extends the
    // speaking time and may raise OnImportantAction.
    if (auto member = GetRoleData(message->t))
        member->SpeechState(message->t1 ? RoleSpeechState::SPEECHING : RoleSpeechState::SPEECH_OVER);
}

void AudioRoomNetDataMgr_bak::OnActStateChangedNtf(Common::ObjectRef) {
    Console::LogError("@@@@ OnActStateChangedNtf");
}

void AudioRoomNetDataMgr_bak::OnSendGiftNtf(int fromRoleId, int toRoleId, int giftId) {
    auto from = GetRoleData(fromRoleId);
    auto to = GetRoleData(toRoleId);
    // Both ends must be present members; otherwise neither record is touched.
    if (!from || !to) {
        Console::LogError("送礼人或者收礼人为空！");
        return;
    }
    auto gift = std::make_shared<GiftInfo>();
    gift->id = giftId;
    gift->count = 1;
    gift->fromRoleId = fromRoleId;
    gift->toRoleId = toRoleId;
    gift->name = "礼物测试";
    // One GiftInfo is shared by all three lists. The pending entry is the one OnRoleHandleGift
    // later removes, while the other two stay as a record.
    from->notHandledGift.push_back(gift);
    from->sendOutGifts.push_back(gift);
    to->receivedGifts.push_back(gift);
}

void AudioRoomNetDataMgr_bak::OnChairIdChangedNtf(int roleId, int fromChair, int toChair) {
    // Applies the move as announced, without checking that the seat is free; an unknown member is
    // ignored.
    if (auto member = GetRoleData(roleId)) {
        member->chairId = toChair;
        member->lastChairId = fromChair;
    }
}

void AudioRoomNetDataMgr_bak::OnRoleHandleGift(int roleId, std::shared_ptr<GiftInfo> gift) {
    auto member = GetRoleData(roleId);
    if (!member) return;
    auto& gifts = member->notHandledGift;
    // Compares pointers, so the event must carry the same object that was queued; an equal-looking
    // copy removes nothing.
    auto it = std::find(gifts.begin(), gifts.end(), gift);
    if (it != gifts.end()) gifts.erase(it);
}

}  // namespace Tamsel::HotScripts::AudioRoom
