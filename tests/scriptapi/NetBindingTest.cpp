// The network manager and the native facade from the scripts: a gateway call sent by a script
// reaches the loopback gateway and its reply the script's handler, an error reaches the error
// handler, a record that is none is a script error, and the facade's calls reach the host.
#include <unistd.h>

#include <filesystem>

#include "bridge/HostJson.h"
#include "bridge/NetMgr.h"
#include "net/HttpTarsDefine.h"
#include "platform/host/MainThreadDispatcher.h"
#include "platform/web/WebClient.h"
#include "protocol/rooms/LiveRooms.h"
#include "tests/bridge/ScriptedHost.h"
#include "tests/scriptapi/ScriptApiFixture.h"
#include "tests/support/LoopbackGateway.h"

namespace Tamsel::Testing {
namespace {

// Runs script network calls against a loopback HTTPS gateway and a scripted host that records what
// it is asked. StartGateway makes the host report the gateway's address and has the web client
// accept its certificate; a script then sends, and the test steps the engine until one of the
// handlers has set a global. The dispatcher, the network manager, the web client and the current
// host bridge are shared by the process, so SetUp and TearDown have to put them in a known state
// around each test.
class NetBindingTest : public ScriptApiFixture {
protected:
    void SetUp() override {
        ScriptApiFixture::SetUp();
        Java::MainThreadDispatcher::Instance().ResetForTesting();
        Java::HostBridge::SetCurrent(app.bridge());
    }
    void TearDown() override {
        // The base fixture is torn down first, and only then are the network manager reset and the
        // open requests aborted.
        ScriptApiFixture::TearDown();
        NetMgr::ResetForTesting();
        Web::WebClient::Instance().AbortAll();
        Web::WebClient::Instance().SetCaFile("");
        Java::MainThreadDispatcher::Instance().ResetForTesting();
        // The bridge belongs to the member app, which is destroyed after TearDown, so the global
        // pointer to it must be dropped here.
        Java::HostBridge::SetCurrent(nullptr);
        // Deletes the directory that holds the certificate file, along with everything else in it.
        std::filesystem::remove_all(std::filesystem::path(gateway.certificate().certFile).parent_path());
    }
    void StartGateway() {
        gateway.Start();
        Web::WebClient::Instance().SetCaFile(gateway.certificate().certFile);
        // The scene configuration is where the gateway's address comes from: the host answers with
        // a JSON map that has the URL under kSceneConfigsKey_HttpUrl.
        app.Answer("getSceneConfigs",
                   Java::JavaValue::String(TextMapJson({{"kSceneConfigsKey_HttpUrl", gateway.url()}})));
    }
    std::vector<std::string> HostCalls(const std::string& method) {
        std::vector<std::string> out;
        // Keeps the order in which the host was called and returns only the text of each call, so
        // a size check on the result counts the calls of one method.
        for (const auto& call : app.channel()->Calls()) {
            if (call.method == method) out.push_back(call.text);
        }
        return out;
    }

    InProcessScriptedHost app;
    // The process id in the directory name keeps test processes that run at the same time from
    // using, or deleting, each other's files.
    LoopbackGateway gateway{
        (std::filesystem::temp_directory_path() / ("tamsel-netbinding-test-" + std::to_string(::getpid()))).string()};
};

TEST_F(NetBindingTest, GatewayCallsRepliesAndErrorsReachTheScripts) {
    auto room = std::make_shared<tamsel::LiveRoom>();
    room->id(7);
    room->name("Hall");
    gateway.Answer("getRoomById", GatewayAnswer::Reply(0, room));
    StartGateway();
    // The raw string ends right after the opening bracket of HttpTars.New, the numeric call id is
    // put in, and a second raw string goes on with the other arguments. send is a global function
    // so that both halves of the test can use it.
    Debug(R"(
        function send(id)
            local request = Records.New("GetRoomById")
            request.roomId = id
            local call = Tamsel.HttpTars.New()" +
          std::to_string(HttpTarsDefine::getRoomById) + R"(, request, "LiveRoom", "mine")
            Tamsel.NetMgr.Instance:Send(call,
                function(reply) got = reply.flag .. " " .. reply.errorCode .. " " .. reply.rspTars.name end,
                function(e) failed = e:ToString() end)
        end
    )");
    ASSERT_EQ(Exec("send(7)"), "");
    // Waiting for either handler lets an unexpected error end the wait at once instead of using up
    // the time limit.
    ASSERT_TRUE(StepUntil(
        engine, [&] { return Eval("got ~= nil or failed ~= nil") == "true"; }, 3000));
    // The three parts are the flag given to HttpTars.New, the error code 0 from the scripted
    // answer and the name of the room it carries.
    EXPECT_EQ(Global("got"), "mine 0 Hall");
    ASSERT_EQ(gateway.calls().size(), 1u);

    // No handlers at all is allowed; a record that is none is the script's error.
    EXPECT_EQ(Exec("Tamsel.NetMgr.Instance:Send(Records.New('UserBase'))"), "");
    // The UserBase record goes out through the host as a single onUnityWssMessage call.
    EXPECT_EQ(HostCalls("onUnityWssMessage").size(), 1u);
    EXPECT_NE(Exec("Tamsel.NetMgr.Instance:Send(nil)").find("the record is none"), std::string::npos);

    // The gateway drops the connection: the error handler gets the failure, the reply handler nothing.
    gateway.Answer("getRoomById", GatewayAnswer::Dropped());
    // Only got needs clearing: the first call ran the reply handler, so failed is still nil. If
    // either were left set, the wait below would end before the new result arrived.
    ASSERT_EQ(Exec("got = nil send(8)"), "");
    ASSERT_TRUE(StepUntil(
        engine, [&] { return Eval("got ~= nil or failed ~= nil") == "true"; }, 3000));
    EXPECT_EQ(Eval("got"), "nil");
    EXPECT_NE(Eval("failed"), "nil");
}

TEST_F(NetBindingTest, FacadeCallsReachTheHost) {
    StartGateway();
    Debug("");
    // Eval puts the expression in extra brackets, which turns a call without a result into nil;
    // that is why the calls made only for their effect expect nil.
    ExpectAll({
        {"Tamsel.NetDataUtil.GetPellixStateId(nil)", "1"},
        {"Tamsel.NetDataUtil.GetRoomId(nil)", "0"},
        {"Tamsel.NetDataUtil.vipWeb", "/activity/#/kvip"},
        {"Tamsel.NetDataUtil.OpenFriendUserCenter(10002)", "nil"},
        {"Tamsel.NetDataUtil.ReportEventTracking('tap', {where = 'hall', count = 3})", "nil"},
        {"Tamsel.NetDataUtil.ReportEventTracking('tap', {[1] = 'x'})", "error: keys must be strings"},
        {"Tamsel.NetDataUtil.ShowToast('hi', Tamsel.TamselCallInfo.Gravity.Top)", "nil"},
    });
    const auto pages = HostCalls("openCommonPage");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("10002"), std::string::npos) << pages[0];
    const auto tracking = HostCalls("OnEvent");
    // One event, although the script reported twice: the call with a numeric key failed before it
    // reached the host.
    ASSERT_EQ(tracking.size(), 1u);
    EXPECT_NE(tracking[0].find("hall"), std::string::npos) << tracking[0];
    EXPECT_NE(tracking[0].find("3"), std::string::npos) << tracking[0];
}

}  // namespace
}  // namespace Tamsel::Testing
