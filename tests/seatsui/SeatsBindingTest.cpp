// The seats as the scripts see them, in a real script state: the manager's lookups and the
// buttons' state.
#include <gtest/gtest.h>

#include "platform/mesh/Renderer.h"
#include "platform/physics/Collider.h"
#include "room/seatsbind/BindSeats.h"
#include "room/seatsui/AudioRoomScene3dMgr_bak.h"
#include "shell/scriptapi/ScriptApi.h"
#include "tests/scripthost/ScriptHostFixture.h"

namespace Tamsel {
namespace {

using HotScripts::AudioRoom_Bak::AudioRoomScene3dMgr_bak;

// Each test gets a fresh script host and no manager left over from another test: the managers are
// reset in SetUp and again in TearDown.
class SeatsBindingTest : public Testing::ScriptHostFixture {
protected:
    void SetUp() override {
        ScriptHostFixture::SetUp();
        BaseGameManager_bak::ResetForTesting();
        ScriptApi::Register();  // the seats themselves (Tamsel.ChairInfo)
        SeatsBind::Register();
        ASSERT_TRUE(host->LoadDebug("")) << host->loadError();
    }
    void TearDown() override {
        // A test that never called Room() has no manager, hence the null check. After the test
        // below this is the second OnDestroy() on the same manager, so that method has to bear
        // being called twice.
        if (auto seats = BaseGameManager_bak::Instance<AudioRoomScene3dMgr_bak>()) seats->OnDestroy();
        BaseGameManager_bak::ResetForTesting();
        ScriptHostFixture::TearDown();
    }
    // Two seats: on-mic 4 (server index 1) and audience 6 (server index 1).
    void Room() {
        auto layout = Engine::GameObject::Create("Seats")->AddComponent<AudioRoomChairCfgMgr>();
        for (auto [idx, type] : {std::pair{4, ChairType::ON_AUDIO}, std::pair{6, ChairType::OFF_AUDIO}}) {
            auto seat = std::make_shared<ChairInfo>();
            seat->idx = idx;
            // Both seats share server index 1, so a lookup by server index needs the seat type as
            // well to tell 4 from 6.
            seat->serverIdx = 1;
            seat->type = type;
            layout->_chairInfos.push_back(seat);
        }
        auto hud = Engine::GameObject::Create("SceneHUD");
        hud->AddComponent<Engine::MeshRenderer>();
        hud->AddComponent<Physics::SphereCollider>();
        // The seat list and the HUD object exist before Start(), and the 3 given here is what the
        // scripts read back as sceneId.
        BaseGameManager_bak::NewMgr<AudioRoomScene3dMgr_bak>(3)->Start();
    }
};

TEST_F(SeatsBindingTest, ScriptsLookUpSeatsAndSetButtonStates) {
    // Exec returns the error text, so an empty string means the script ran. M is a script global
    // on purpose: the later scripts use it again.
    ASSERT_EQ(Exec("M = Tamsel.HotScripts.AudioRoom_Bak.AudioRoomScene3dMgr_bak absent = tostring(M.Instance())"), "");
    EXPECT_EQ(Global("absent"), "nil");
    Room();
    // Results go into script globals because Global() reads them by name; seats and button are
    // locals and end with the chunk. The bad seat type is asked for inside pcall, so its error
    // becomes a value and does not fail the whole script.
    ASSERT_EQ(Exec(R"lua(
        local seats = M.Instance()
        sceneId = seats.sceneId
        count = #seats.chairBtns
        rootName = seats.btnRoot.name
        byIdx = seats:GetChairInfo(6).type
        missing = tostring(seats:GetChairBtn(5))
        audience = seats:GetChairInfoByServerId(1, 2).idx
        onMicButton = seats:GetChairBtnByServerId(1, 1).chairInfo.idx
        local button = seats:GetChairBtn(4)
        button.State = ChairBtn_bak.ChairState.Occupied
        state = button.State
        idleValue = ChairBtn_bak.ChairState.Idle
        sameComponent = button.gameObject:GetComponent(ChairBtn_bak) == button
        badKind = tostring(pcall(function() return seats:GetChairInfoByServerId(1, 0) end))
    )lua"),
              "");
    EXPECT_EQ(Global("sceneId"), "3");
    EXPECT_EQ(Global("count"), "2");
    EXPECT_EQ(Global("rootName"), "ChairInfos_Root");
    // Seat 6 is OFF_AUDIO, which the scripts see as the number 2, the same 2 that
    // GetChairInfoByServerId takes as its second argument.
    EXPECT_EQ(Global("byIdx"), "2");
    EXPECT_EQ(Global("missing"), "nil");
    EXPECT_EQ(Global("audience"), "6");
    EXPECT_EQ(Global("onMicButton"), "4");
    EXPECT_EQ(Global("state"), "1");
    EXPECT_EQ(Global("idleValue"), "0");
    EXPECT_EQ(Global("sameComponent"), "true");
    // tostring shows only pcall's first result, so "false" means that type 0 raised an error
    // instead of returning nil.
    EXPECT_EQ(Global("badKind"), "false");
    auto seats = BaseGameManager_bak::Instance<AudioRoomScene3dMgr_bak>();
    // The state set by the script is read back from C++, and an occupied seat's collider is off.
    EXPECT_EQ(seats->GetChairBtn(4)->State(), ChairBtn_bak::ChairState::Occupied);
    EXPECT_FALSE(seats->GetChairBtn(4)->collider->enabled());

    seats->OnDestroy();  // what the scripts read afterwards
    ASSERT_EQ(Exec("after = #M.Instance().chairBtns .. ' ' .. tostring(M.Instance():GetChairInfo(4))"), "");
    // Instance() still answers after OnDestroy(), but its buttons and seat infos are gone: the
    // count is 0 and seat 4 is nil.
    EXPECT_EQ(Global("after"), "0 nil");
}

}  // namespace
}  // namespace Tamsel
