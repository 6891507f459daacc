// The reference room's records and its local room server, driven through the event centre
// with a scripted random source and a small seat layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/GameEventDefine.h"
#include "core/events/EventCenter.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "room/data/AudioRoomNetDataMgr_bak.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using namespace Tamsel;
using namespace Tamsel::HotScripts::AudioRoom;
using Common::Delegate;
using Common::EventCenter;
using Common::ObjectRef;
using Def = NetEventDefine;
using Testing::ScriptedRandom;

// Joins the records in list order as id@seat, so two members on seats 0 and 1 read "0@0,1@1". An
// empty list gives an empty string, and a member without a seat shows as -1, as in "2@-1".
std::string Describe(const RoleDataList& list) {
    std::string out;
    for (const auto& r : list) {
        if (!out.empty()) out += ",";
        out += std::to_string(r->id) + "@" + std::to_string(r->chairId);
    }
    return out;
}

class RoomServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventCenter::ResetForTesting();
        BaseGameManager_bak::ResetForTesting();
        // Errors get the prefix "E " and any other log type is stored bare, so a test can tell an
        // error from a plain line by its text. The sink holds this fixture's address and has to be
        // taken out in TearDown.
        Engine::Console::SetSink([this](Engine::LogType type, const std::string& text) {
            lines.push_back((type == Engine::LogType::Error ? "E " : "") + text);
        });
        random = std::make_shared<ScriptedRandom>();
        Engine::Random::SetSource(random);
        // With seat 0 taken by the first member, the free seats are handed out as 4, 1, 2. There
        // is no seat 3, and 9 is used later as another seat that does not exist.
        for (int idx : {4, 0, 1, 2}) {  // layout order differs from index order
            auto seat = std::make_shared<ChairInfo>();
            seat->idx = idx;
            layout._chairInfos.push_back(seat);
        }
        server = BaseGameManager_bak::NewMgr<AudioRoomNetDataMgr_bak>();
        // The flag is read on every call, so a test can set hasLayout to false after SetUp and the
        // server then gets a null layout.
        server->chairLayoutSource = [this]() -> const ChairLayout* { return hasLayout ? &layout : nullptr; };
        Listen();
        // Tests index this vector from 0, so the first line has to be one that the test itself
        // caused.
        lines.clear();  // the dispatcher's registration lines
    }
    // The server is destroyed while the event centre still holds its listeners, and only then is
    // the static state reset. OnImportantAction is cleared because tests store lambdas in it that
    // refer to their own local variables; left in place, it would refer to dead ones in the next
    // test.
    void TearDown() override {
        server->OnDestroy();
        BaseGameManager_bak::ResetForTesting();
        EventCenter::ResetForTesting();
        Engine::Random::SetSource(nullptr);
        Engine::Console::Reset();
        RoleData::OnImportantAction = nullptr;
    }

    // A normal listener of each room event: what it sees, with the server's list at that time.
    void Listen() {
        // The list is read when an event arrives, not when the listener is added. Each entry
        // therefore records whether the server changed its list before or after that broadcast.
        auto members = [this] { return " [" + Describe(server->RoleInfos()) + "]"; };
        EventCenter::AddListener(Def::OnReqInitRoomInfoRsp,
                                 Delegate<ObjectRef>(
                                     [=, this](ObjectRef o) {
                                         // The payload arrives as a general object reference. One
                                         // of another type gives null here and adds no entry,
                                         // which is how the "not a list" broadcast leaves seen
                                         // unchanged.
                                         auto m = o.As<InitRoomInfoMsg>();
                                         if (!m) return;
                                         seen.push_back("init " + Describe(m->t) + members());
                                     },
                                     this));
        EventCenter::AddListener(Def::OnRoleEnterNtf,
                                 Delegate<std::shared_ptr<RoleData>>(
                                     [=, this](std::shared_ptr<RoleData> r) {
                                         seen.push_back("enter " + r->name + " " + Describe({r}) + members());
                                     },
                                     this));
        EventCenter::AddListener(
            Def::OnRoleExitNtf,
            Delegate<std::shared_ptr<RoleData>>(
                [=, this](std::shared_ptr<RoleData> r) { seen.push_back("exit " + Describe({r}) + members()); }, this));
        // The message carries the member id in t, the old seat in t1, the wanted seat in t2 and
        // the result in t3. A refused move of member 1 from seat 4 to seat 0 reads "chair 1 4>0
        // no".
        EventCenter::AddListener(Def::OnReqChairIdChangedRsp,
                                 Delegate<std::shared_ptr<ChairChangeMsg>>(
                                     [=, this](std::shared_ptr<ChairChangeMsg> m) {
                                         seen.push_back("chair " + std::to_string(m->t) + " " + std::to_string(m->t1) +
                                                        ">" + std::to_string(m->t2) + (m->t3 ? " ok" : " no") +
                                                        members());
                                     },
                                     this));
        EventCenter::AddListener(GameEventDefine::OnCurrentSelectedRoleChanged,
                                 Delegate<int>([this](int id) { seen.push_back("self " + std::to_string(id)); }, this));
    }

    // The count is queued before the request because the server draws the number of members from
    // the random source while it builds its reply.
    void Init(int count) {
        random->ints.push_back(count);
        server->ReqInitRoomInfos();
    }

    Engine::Engine engine;
    ChairLayout layout;
    bool hasLayout = true;
    std::shared_ptr<ScriptedRandom> random;
    std::shared_ptr<AudioRoomNetDataMgr_bak> server;
    std::vector<std::string> seen;
    std::vector<std::string> lines;
};

TEST(RoleDataRecord, NewRecordDefaultsAndProperties) {
    RoleData r;
    EXPECT_EQ(r.chairId, -1);
    EXPECT_EQ(r.lastChairId, -1);
    EXPECT_EQ(r.chairServerId, -1);
    EXPECT_EQ(r.chairServerType, -1);
    EXPECT_EQ(r.onlineState, RoleOnlineState::ON);
    EXPECT_EQ(r.speechingStopTime, -1);
    EXPECT_EQ(r.speechState, RoleSpeechState::CANNOT_SPEECH);
    EXPECT_EQ(r.actState, RoleActState::MOVING);
    EXPECT_FALSE(r.NeedRefreshRoleAvatar);
    // Storing an avatar or its CDN data also raises the matching refresh flag, so the setters must
    // be used instead of writing the data past them.
    r.RoleAvatarData(std::make_shared<tamsel::PellixAvatar>());
    r.RoleAvatarCDNData("cdn");
    EXPECT_TRUE(r.NeedRefreshRoleAvatar);
    EXPECT_TRUE(r.NeedRefreshCDNData);
    EXPECT_EQ(r.RoleAvatarCDNData(), "cdn");
}

// The hook is static and shared by all records, while the engine supplies the clock that the
// speech rules read.
TEST(RoleDataRecord, ImportantActionTable) {
    Engine::Engine engine;
    int raised = 0;
    RoleData::OnImportantAction = [&](const std::shared_ptr<RoleData>& r) {
        ASSERT_TRUE(r);
        ++raised;
    };
    auto member = std::make_shared<RoleData>();
    struct Case {
        RoleActState state;
        int raises;
    };
    // Starting, looping and receiving a gift raise the hook; ending a gift and sitting idle do
    // not. The new state is stored in either case. One record serves all the cases, so the counter
    // goes back to 0 before each.
    for (Case c : {Case{RoleActState::SendingGift_Start, 1}, Case{RoleActState::SendingGift_Looping, 1},
                   Case{RoleActState::SendingGift_End, 0}, Case{RoleActState::ReceiveGift, 1},
                   Case{RoleActState::SITDOWN_IDLE, 0}}) {
        raised = 0;
        member->ActState(c.state);
        EXPECT_EQ(raised, c.raises) << static_cast<int>(c.state);
        EXPECT_EQ(member->ActState(), c.state);
    }

    // Speech: unmuted start raises; a stop 1 s later still raises; 3 s after the start nothing.
    engine.time().time = 10;
    // A start at 10 sets the stop time to 10 + 3 = 13. The stop at 11 is still before 13 and
    // raises again, while at exactly 13 the window has closed, so the limit itself is outside it.
    raised = 0;
    member->SpeechState(RoleSpeechState::SPEECHING);
    EXPECT_EQ(raised, 1);
    EXPECT_FLOAT_EQ(member->speechingStopTime, 13.0f);
    engine.time().time = 11;
    member->SpeechState(RoleSpeechState::SPEECH_OVER);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(member->IsRealSpeeching());  // the speech state itself is not consulted
    engine.time().time = 13;
    member->SpeechState(RoleSpeechState::SPEECH_OVER);
    EXPECT_EQ(raised, 2);
    EXPECT_FALSE(member->IsRealSpeeching());

    // Muted through the room status: nothing; a user record without room status is not muted.
    auto muted = std::make_shared<RoleData>();
    // The counter is not reset here: the unmuted start takes it from 2 to 3, and the muted one
    // must leave it at 3.
    muted->userBase = std::make_shared<tamsel::UserBase>();
    muted->SpeechState(RoleSpeechState::SPEECHING);
    EXPECT_EQ(raised, 3);
    auto status = std::make_shared<tamsel::URoomStatus>();
    status->mute(true);
    muted->userBase->roomStatus(status);
    muted->SpeechState(RoleSpeechState::SPEECHING);
    EXPECT_EQ(raised, 3);
    // The clock still reads 13, the moment of this record's unmuted start, so it is the mute and
    // not elapsed time that makes this false.
    EXPECT_FALSE(muted->IsRealSpeeching());
    // This test has no fixture to clear the hook, and the lambda refers to the local counter.
    RoleData::OnImportantAction = nullptr;
}

TEST_F(RoomServerTest, InitialListsOfOneAndTwo) {
    Init(1);
    // The upper end of an integer range is exclusive, so asking for 1 to 3 means one or two
    // members, the two counts scripted here.
    EXPECT_EQ(random->asked.back(), (std::pair<int, int>{1, 3}));
    // A second request replaces the list instead of adding to it: there are two members
    // afterwards, not three, and their ids start at 0 again.
    Init(2);
    ASSERT_EQ(server->RoleInfos().size(), 2u);
    // Names count from 1 while ids count from 0, so id 0 carries the name ending in -1.
    EXPECT_EQ(server->RoleInfos()[0]->name, "机器人-1");
    EXPECT_EQ(server->RoleInfos()[1]->name, "机器人-2");
    for (const auto& r : server->RoleInfos()) {
        EXPECT_EQ(r->actState, RoleActState::SITDOWN_IDLE);
        EXPECT_EQ(r->lastChairId, r->chairId);
    }
    EXPECT_EQ(server->NextRoleId(), 2);
    EventCenter::Broadcast(Def::OnReqInitRoomInfoRsp, std::string("not a list"));  // ignored
    EXPECT_EQ(server->RoleInfos().size(), 2u);
    // The normal listener sees the list already in place; the server keeps copies.
    EXPECT_EQ(seen, (std::vector<std::string>{"init 0@0 [0@0]", "init 0@0,1@1 [0@0,1@1]"}));
    EXPECT_EQ(lines[0], "ReqInitRoomInfosRsp");
    EXPECT_EQ(lines[1], "!!!!!! test static method -------- OnReqInitRoomInfosRsp1111");
    EXPECT_EQ(lines[2], "OnReqInitRoomInfosRsp");
}

// Each request is checked by the events it causes and by the list at that moment. A request that
// does nothing, such as entering a full room, shows up only as a missing entry.
TEST_F(RoomServerTest, RequestSequences) {
    Init(1);
    server->ReqEnterRoom();  // first free seat in layout order: 4
    server->ReqEnterRoom();
    server->ReqEnterRoom();
    server->ReqEnterRoom();  // all seats taken: nothing
    // A member who enters later still has to walk to the seat, unlike the initial members, who
    // start out seated.
    EXPECT_EQ(server->RoleInfos().back()->actState, RoleActState::MOVING);
    server->ReqChangeChairId(1, 4, 0);    // occupied
    // The member is out of the list before the exit event is sent, and its seat is already -1. The
    // record itself moves to the removal list with lastChairId 1.
    server->ReqExitRoom(2);               // frees seat 1 at once
    server->ReqChangeChairId(1, 4, 1);    // now free
    // The seat reply comes first, while member 42 is not yet in the list, and the enter event
    // follows once it is. Its name is built from the id as given, without the dash or the added 1.
    server->ReqChangeChairId(42, -1, 4);  // unknown member to a free seat: it enters
    server->ReqChangeChairId(7, -1, 9);   // no such seat
    server->ReqExitRoom(99);              // unknown: nothing
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "init 0@0 [0@0]",
                        "enter 机器人-2 1@4 [0@0,1@4]",
                        "enter 机器人-3 2@1 [0@0,1@4,2@1]",
                        "enter 机器人-4 3@2 [0@0,1@4,2@1,3@2]",
                        "chair 1 4>0 no [0@0,1@4,2@1,3@2]",
                        "exit 2@-1 [0@0,1@4,3@2]",
                        "chair 1 4>1 ok [0@0,1@1,3@2]",
                        "chair 42 -1>4 ok [0@0,1@1,3@2]",
                        "enter 机器人42 42@4 [0@0,1@1,3@2,42@4]",
                        "chair 7 -1>9 no [0@0,1@1,3@2,42@4]",
                    }));
    EXPECT_EQ(server->GetRoleData(1)->lastChairId, 4);
    ASSERT_EQ(server->TobeRemoved().size(), 1u);
    EXPECT_EQ(server->TobeRemoved()[0]->lastChairId, 1);
    // Member 1 is in the room but not waiting for removal, so nothing is found. A null record is
    // refused as well, and only id 2 matches.
    EXPECT_FALSE(server->RemoveTobeRomoved(1));
    EXPECT_FALSE(server->RemoveTobeRomoved(std::shared_ptr<RoleData>()));
    EXPECT_TRUE(server->RemoveTobeRomoved(2));
    EXPECT_TRUE(server->TobeRemoved().empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "玩家1申请座位0失败！"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "玩家1申请座位1成功！"), lines.end());
}

TEST_F(RoomServerTest, EnterSkipsIdsStillHeld) {
    Init(1);
    server->ReqEnterRoom();              // id 1
    server->ReqExitRoom(1);              // pending removal, still walking out
    server->ReqChangeChairId(2, -1, 1);  // an outside member takes id 2
    // An id counts as taken both in the room and on the removal list. Giving out 1 again would
    // leave two records with the same id while the first is still leaving.
    server->ReqEnterRoom();              // neither 1 nor 2: 3
    EXPECT_EQ(server->RoleInfos().back()->id, 3);
    EXPECT_EQ(server->RoleInfos().back()->name, "机器人-4");
}

// A null layout gives no free seat and no seat that counts as empty, so entering does nothing and
// a seat change is refused. The initial list does not need the layout: member 0 still gets seat 0.
TEST_F(RoomServerTest, NoLayoutMeansNoSeats) {
    hasLayout = false;
    Init(1);
    server->ReqEnterRoom();
    server->ReqChangeChairId(0, 0, 1);
    EXPECT_FALSE(server->IsChairEmpty(1));
    EXPECT_EQ(server->GetEmptyChair(), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"init 0@0 [0@0]", "chair 0 0>1 no [0@0]"}));
}

TEST_F(RoomServerTest, TalkGiftsAndHandledGifts) {
    Init(2);
    engine.time().time = 5;
    int important = 0;
    // The hook stays set through the gift steps below, so a raise for any member other than 1
    // would fail the test there too.
    RoleData::OnImportantAction = [&](const std::shared_ptr<RoleData>& r) {
        EXPECT_EQ(r, server->GetRoleData(1));
        ++important;
    };
    server->ReqRoleTalk(1, true);
    EXPECT_EQ(server->GetRoleData(1)->speechState, RoleSpeechState::SPEECHING);
    server->ReqRoleTalk(1, false);
    EXPECT_EQ(server->GetRoleData(1)->speechState, RoleSpeechState::SPEECH_OVER);
    EXPECT_EQ(important, 2);
    server->ReqRoleTalk(9, true);  // unknown: nothing
    EventCenter::Broadcast(Def::OnSpeechStateChangedNtf, std::string("not a message"));

    // The arguments are sender, receiver and gift id. One gift object is created and shared by the
    // sender's two lists and the receiver's list, which is why the same pointer is compared in
    // each.
    EventCenter::Broadcast(Def::OnSendGiftNtf, 0, 1, 7);
    auto sender = server->GetRoleData(0);
    auto receiver = server->GetRoleData(1);
    ASSERT_EQ(sender->notHandledGift.size(), 1u);
    auto gift = sender->notHandledGift[0];
    EXPECT_EQ(gift->id, 7);
    EXPECT_EQ(gift->count, 1);
    EXPECT_EQ(gift->name, "礼物测试");
    EXPECT_EQ(gift->fromRoleId, 0);
    EXPECT_EQ(gift->toRoleId, 1);
    EXPECT_EQ(sender->sendOutGifts, GiftList{gift});
    EXPECT_EQ(receiver->receivedGifts, GiftList{gift});
    // Member 5 does not exist. Both ends are checked before anything is stored, so the sender's
    // list does not grow.
    EventCenter::Broadcast(Def::OnSendGiftNtf, 0, 5, 7);
    EXPECT_EQ(lines.back(), "E 送礼人或者收礼人为空！");
    EXPECT_EQ(sender->sendOutGifts.size(), 1u);

    EventCenter::Broadcast(GameEventDefine::OnRoleHandleGift, 0, std::make_shared<GiftInfo>());  // another object
    EXPECT_EQ(sender->notHandledGift.size(), 1u);
    // Handling a gift takes it off the waiting list only; the record of gifts sent keeps it.
    EventCenter::Broadcast(GameEventDefine::OnRoleHandleGift, 0, gift);
    EXPECT_TRUE(sender->notHandledGift.empty());
    EXPECT_EQ(sender->sendOutGifts.size(), 1u);

    EventCenter::Broadcast(Def::OnChairIdChangedNtf, 1, 1, 4);
    EXPECT_EQ(receiver->chairId, 4);
    EXPECT_EQ(receiver->lastChairId, 1);
    EventCenter::Broadcast(Def::OnActStateChangedNtf, std::string("x"));
    EXPECT_EQ(lines.back(), "E @@@@ OnActStateChangedNtf");
}

TEST_F(RoomServerTest, SelfIdBroadcastsOnChangeOnlyAndQueries) {
    Init(2);
    server->TEST_SELF_ID(1);
    server->TEST_SELF_ID(1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "self 1"), 1);
    EXPECT_EQ(server->GetSelfRoleData(), server->GetRoleData(1));
    // The argument is the id to leave out. With members 0 and 1 and id 1 excluded, one candidate
    // remains, so the index is drawn from 0 to 1 exclusive and 0 picks member 0. Once that member
    // leaves, the result is null.
    random->ints.push_back(0);
    EXPECT_EQ(server->GetRandomRoleData(1), server->GetRoleData(0));
    EXPECT_EQ(random->asked.back(), (std::pair<int, int>{0, 1}));
    server->ReqExitRoom(0);
    EXPECT_EQ(server->GetRandomRoleData(1), nullptr);
}

TEST_F(RoomServerTest, DestroyRemovesEveryPreListener) {
    // TearDown calls OnDestroy again, so a second call has to be harmless. The request below still
    // sends its reply, but the server no longer stores the list from it.
    server->OnDestroy();
    Init(2);
    EXPECT_TRUE(server->RoleInfos().empty());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "!!!!!! test static method -------- OnReqInitRoomInfosRsp1111"),
              0);
    EXPECT_EQ(seen.size(), 1u);  // normal listeners stay
}

// The ends are given in the wrong order on purpose. For integers the larger end stays exclusive,
// so 5 and 2 give 2, 3 or 4; for floats both ends are allowed. Equal integer ends return that
// value.
TEST(EngineRandom, SwappedEndsDrawBetweenThem) {
    Engine::Random::InitState(7);
    for (int i = 0; i < 50; ++i) {
        int v = Engine::Random::Range(5, 2);
        EXPECT_GE(v, 2);
        EXPECT_LT(v, 5);
        float f = Engine::Random::Range(1.0f, -1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(Engine::Random::Range(3, 3), 3);
}

}  // namespace
