// Demo of the network manager's two roads. Before the host bridge step, a loopback HTTPS
// gateway with scripted answers starts, and the host app names it in its scene configurations
// ("kSceneConfigsKey_HttpUrl"). After it, the module makes one gateway call, whose reply is
// broadcast under its function number and printed on the main loop, and sends one
// long-connection request, printed as the host receives it: base64 and the record it decodes to.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

#include "bridge/NetMgr.h"
#include "bridge/TamselPackConvter.h"
#include "core/events/EventCenter.h"
#include "host/DemoStep.h"
#include "net/HttpTarsDefine.h"
#include "platform/host/Base64.h"
#include "platform/tars/TarsStruct.h"
#include "platform/web/WebClient.h"
#include "protocol/longconn/Requests.h"
#include "protocol/rooms/LiveRooms.h"
#if TAMSEL_HOST_GATEWAY
#include "tests/support/LoopbackGateway.h"
#endif

namespace {

using namespace Tamsel;

#if TAMSEL_HOST_GATEWAY
const Tamsel::Host::DemoStep kGateway{
    "loopback gateway", 25, [](Tamsel::Host::DemoContext& ctx) {
        // Its certificate lives in a folder of this process's own (demo runs may overlap),
        // removed when the process ends.
        struct Gateway {
            explicit Gateway(std::string tlsFolder) : folder(std::move(tlsFolder)), server(folder) {}
            ~Gateway() {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
            std::string folder;
            Testing::LoopbackGateway server;
        };
        static std::unique_ptr<Gateway> demo;
        demo = std::make_unique<Gateway>(ctx.contentDir + "/gateway-tls-" + std::to_string(::getpid()));
        Testing::LoopbackGateway* gateway = &demo->server;
        auto room = std::make_shared<tamsel::LiveRoom>();
        room->id(3001);
        room->name("Demo room");
        room->sceneId(2);
        gateway->Answer("getRoomById", Testing::GatewayAnswer::Reply(0, room));
        // The host's first frames are slow while the module starts up, and the client moves its
        // TLS handshake on once a frame: the gateway waits for it longer than the tests' servers.
        gateway->http().set_read_timeout(5, 0);
        gateway->Start();
        Web::WebClient::Instance().SetCaFile(gateway->certificate().certFile);
        ctx.gatewayUrl = gateway->url();
        ctx.out << "gateway: serving " << ctx.gatewayUrl << " (getRoomById answers code 0 with room 3001)\n";
    }};
#endif

const Tamsel::Host::DemoStep kNetMgr{
    "network manager", 40, [](Tamsel::Host::DemoContext& ctx) {
        static std::ostream* out = &ctx.out;
        NetMgr& netMgr = NetMgr::Instance();
        if (ctx.gatewayUrl.empty()) ctx.out << "network manager: this build has no loopback gateway; the call fails\n";

        // Listeners of a function number get the whole call once its reply has been read.
        Common::EventCenter::AddListener(
            HttpTarsDefine::getRoomById,
            Common::Delegate<std::shared_ptr<HttpTars>>([](const std::shared_ptr<HttpTars>& call) {
                *out << "main loop: broadcast " << call->funcName << " (" << call->funcId << "), code "
                     << call->errorCode() << ", response "
                     << (call->rspTars ? tamsel::tars::ToJson(*call->rspTars) : std::string("none")) << "\n";
            }));
        auto request = std::make_shared<tamsel::GetRoomById>();
        request->tId(netMgr.GetNativeCaller().GetUserId());
        request->roomId(3001);
        auto call = std::make_shared<HttpTars>(HttpTarsDefine::getRoomById, request,
                                               RecordClass::Of<tamsel::LiveRoom>(), "demo");
        ctx.out << "network manager: gateway call getRoomById " << tamsel::tars::ToJson(*request) << " to "
                << netMgr.httpChannel().url << "\n";
        netMgr.Send(
            call,
            [](const std::shared_ptr<HttpTars>& reply) {
                *out << "main loop: reply handler of " << reply->flag << "\n";
            },
            [](const HttpError& error) { *out << "main loop: " << error.ToString() << "\n"; });

        // A long-connection request goes to the host as a frame in base64.
        auto message = std::make_shared<tamsel::TSendIMMessageReq>();
        message->toUid(10002);
        ctx.out << "network manager: long-connection request TSendIMMessageReq " << tamsel::tars::ToJson(*message)
                << "\n";
        netMgr.Send(message);
        if (!ctx.hostStrings) return;
        for (const std::string& text : ctx.hostStrings("onUnityWssMessage")) {
            ctx.out << "host received onUnityWssMessage: " << text << "\n";
            const auto bytes = Base64::Decode(text);
            const auto head = TamselPackConvter::ReadHead(bytes);
            const auto frame = TamselPackConvter::Unwrap(bytes);
            if (!frame) continue;
            ctx.out << "host decoded: packet " << head.uri << ", app " << head.app << ", sequence " << head.sequence
                    << ", " << frame->record->Info()->name << " " << tamsel::tars::ToJson(*frame->record) << "\n";
        }
    }};

}  // namespace
