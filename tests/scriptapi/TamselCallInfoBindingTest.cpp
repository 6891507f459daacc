// The host bridge's script-facing pieces: the keys, the enumerations' values, the records
// with their JSON forms, and the two typed broadcasts of the host callbacks heard by script
// listeners; a predicate over one volume made from a script function.
#include "bridge/GameEventDefine.h"
#include "bridge/TamselCallInfo.h"
#include "core/events/EventCenter.h"
#include "tests/scriptapi/ScriptApiFixture.h"

namespace Tamsel::Testing {
namespace {

// Checks the host bridge's types in both directions. Scripts read constants and build records, C++
// broadcasts typed events that script listeners turn into globals, and a script predicate is
// called from C++ as an ordinary function object. The listeners and the predicate are set up by
// the first load, and everything after it relies on that same script state.
class TamselCallInfoBindingTest : public ScriptApiFixture {};

TEST_F(TamselCallInfoBindingTest, KeysEnumerationsRecordsAndBroadcasts) {
    // Each listener names its signature as text, and the value broadcast later has to be of the
    // matching C++ type. The results go into the globals volumes and connect, where the test can
    // read them. The loop runs from 0 to Count - 1 because the list is a C++ one with zero-based
    // indices.
    Debug(R"(
        I = Tamsel.TamselCallInfo
        local E = Tamsel.EventCenter
        E.AddListener(Tamsel.GameEventDefine.OnAudioVolumeIndication, "Action<AudioVolumeInfos>", function(infos)
            local parts = {}
            for i = 0, infos.audioVolumeInfos.Count - 1 do
                local v = infos.audioVolumeInfos[i]
                parts[#parts + 1] = v.uid .. ':' .. v.volume
            end
            volumes = table.concat(parts, ',')
        end)
        E.AddListener(Tamsel.GameEventDefine.OnConnectStatusChanged, "Action<ConnectStatus>", function(status) connect = status end)
        loud = Tamsel.Delegate("Func<AudioVolumeInfo,Boolean>", function(v) return v.volume > 50 end)
    )");
    // Enumeration values reach the scripts as plain numbers, negative ones included. A record's
    // text that was not set reads nil and is written to JSON as null rather than left out.
    // ListFromJson returns a Lua table, so its first item is at 1, while audioVolumeInfos starts
    // at 0. The last case passes a volume of 60 to loud, which is above its limit of 50.
    ExpectAll({
        {"I.kOpenPageConfigsKey_Uid", "kOpenPageConfigsKey_Uid"},
        {"Tamsel.GameEventDefine.OnAppLanguageChanged", "99902044"},
        {"Tamsel.FriendTalkEvent.AddNewFriend", "99905007"},
        {"Tamsel.UserCenterEvent.SetPellixState", "99906001"},
        {"Tamsel.EventDefine.ReceiveNativeKeyboardInput", "99990000"},
        {"I.kShowRoleInfoConfigsKey_BgColor", "kShowRoleInfoConfigsKey_BgColor"},
        {"I.ACTION.FINISH_CUR_PAGE", "6"},
        {"I.ACTION.USER_BALANCE_CHANGE", "14"},
        {"I.Gravity.Top", "2"},
        {"I.ConnectStatus.READY", "4"},
        {"I.NetworkReachabilityStatus.AFNetworkReachabilityStatusUnknown", "-1"},
        {"I.ShareSource.U3DSaveMovie2Photo", "3"},
        {"I.CaptureFrameType.RoleStatus", "3"},
        {"I.RoleInfoType.RoleInfoTypeFriendTalkPage", "4"},
        {"I.NativeOpenAction.Exit", "-1"},
        {"I.PageType.PageTypeUgc", "9"},
        {"I.CommonAlertInfo.AlertType.LoadFrientTalk", "4"},
        {"(function() local a = I.CommonAlertInfo.New() a.title = 'T' a.confirm = 'OK' a.type = 2 return a:ToJson() "
         "end)()",
         R"({"title":"T","content":null,"cancel":null,"confirm":"OK","type":2})"},
        {"I.CommonAlertInfo.New().title", "nil"},
        {"I.AudioVolumeInfos.FromJson('{\"audioVolumeInfos\":[{\"uid\":7,\"volume\":80}]}').audioVolumeInfos[0].uid",
         "7"},
        {"I.AudioVolumeInfos.FromJson('[1]')", "error: "},
        {"(function() local m = I.MusicItem.ListFromJson('[{\"id\":\"a\",\"name\":\"Song\",\"size\":12}]') "
         "return #m .. ' ' .. m[1].name .. ' ' .. m[1].size .. ' ' .. tostring(m[1].path) end)()",
         "1 Song 12 nil"},
        {"(function() local v = I.AudioVolumeInfo.New() v.uid = 3 v.volume = 60 return loud(v) end)()", "true"},
    });

    // The records are held by a shared pointer, the form in which the listener's signature takes
    // them.
    auto infos = std::make_shared<TamselCallInfo::AudioVolumeInfos>(TamselCallInfo::AudioVolumeInfos::FromJson(
        R"({"audioVolumeInfos":[{"uid":1,"volume":20},{"uid":2,"volume":90}]})"));
    Common::EventCenter::Broadcast(GameEventDefine::OnAudioVolumeIndication, infos);
    // The listener has already run when Broadcast returns, so no frame is needed before the check.
    // The two records give 1:20 and 2:90, joined by a comma.
    EXPECT_EQ(Global("volumes"), "1:20,2:90");
    Common::EventCenter::Broadcast(GameEventDefine::OnConnectStatusChanged, TamselCallInfo::ConnectStatus::CLOSED);
    // The script gets the enumeration as a number, and CLOSED is 6.
    EXPECT_EQ(Global("connect"), "6");

    // The script predicate as the module's predicate type.
    lua_State* L = host->appdomain()->state();
    // Pushes the script function onto the Lua stack, where Get reads it at index -1. The pop
    // afterwards leaves the stack as it was; the predicate is called only after that, so it must
    // not depend on the stack slot.
    lua_getglobal(L, "loud");
    auto predicate = Script::Lua<std::function<bool(std::shared_ptr<TamselCallInfo::AudioVolumeInfo>)>>::Get(L, -1);
    lua_pop(L, 1);
    auto quiet = std::make_shared<TamselCallInfo::AudioVolumeInfo>();
    quiet->volume = 10;
    EXPECT_FALSE(predicate(quiet));
    // The script tests for more than 50, so 51 is the smallest whole volume that passes, while the
    // 10 before it does not.
    quiet->volume = 51;
    EXPECT_TRUE(predicate(quiet));
}

}  // namespace
}  // namespace Tamsel::Testing
