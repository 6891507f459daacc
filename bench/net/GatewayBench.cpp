// Gateway calls against the loopback gateway: round trips per second with 5 in flight (the
// frame loop stepped back to back, each frame a poll, so the loop's own CPU time is all
// waiting), and the client's CPU time per call for its own work: packing and queueing a
// call, and reading its reply.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "net/HttpTarsChannel.h"
#include "net/HttpTarsDefine.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/tars/Tup.h"
#include "platform/web/WebClient.h"
#include "protocol/rooms/LiveRooms.h"
#include "protocol/shared/Identity.h"
#include "tests/support/LoopbackGateway.h"

namespace {

using Tamsel::HttpTars;
using Tamsel::HttpTarsChannel;
using Tamsel::HttpTarsDefine;
using Tamsel::RecordClass;

constexpr int kCallsPerRound = 200;

void QuietConsole() {
    Tamsel::Engine::Console::SetSink([](Tamsel::Engine::LogType, const std::string&) {});
}

std::shared_ptr<tamsel::GetRoomById> SmallRequest() {
    auto req = std::make_shared<tamsel::GetRoomById>();
    auto id = std::make_shared<tamsel::UserId>();
    id->uid(1234567);
    id->token(std::string("0123456789abcdef0123456789abcdef"));
    req->tId(id);
    req->roomId(987654321);
    return req;
}

std::shared_ptr<tamsel::LiveRoom> SmallRoom() {
    auto room = std::make_shared<tamsel::LiveRoom>();
    room->id(987654321);
    room->name(std::string("The big hall"));
    room->notice(std::string("Welcome, and be kind."));
    return room;
}

std::shared_ptr<HttpTars> RoomCall() {
    return std::make_shared<HttpTars>(HttpTarsDefine::getRoomById, SmallRequest(), RecordClass::Of<tamsel::LiveRoom>(),
                                      "");
}

// Argument: 1 keeps connections open between calls, 0 makes a new TLS connection per call.
void BM_GatewayRoundTrips(benchmark::State& state) {
    QuietConsole();
    const auto folder = std::filesystem::temp_directory_path() / ("tamsel-bench-net-" + std::to_string(::getpid()));
    Tamsel::Engine::Engine engine;
    {
        Tamsel::Testing::LoopbackGateway gateway(folder.string());
        gateway.Answer("getRoomById", Tamsel::Testing::GatewayAnswer::Reply(0, SmallRoom()));
        if (state.range(0) == 1) gateway.KeepConnections(1000000);
        gateway.Start();
        Tamsel::Web::WebClient::Instance().SetCaFile(gateway.certificate().certFile);
        HttpTarsChannel channel(nullptr, gateway.url(), "tamselui");

        int64_t calls = 0;
        int failures = 0;
        for (auto _ : state) {
            int handled = 0;
            for (int i = 0; i < kCallsPerRound; ++i) {
                channel.Send(
                    RoomCall(), [&](const std::shared_ptr<HttpTars>&) { ++handled; },
                    [&](const Tamsel::HttpError&) {
                        ++handled;
                        ++failures;
                    });
            }
            // Every frame is a poll: 0.1 s of game time per frame.
            while (handled < kCallsPerRound) engine.Step(0.1f);
            calls += kCallsPerRound;
        }
        state.SetItemsProcessed(calls);
        state.counters["gateway_most_at_once"] = gateway.maxInFlight();
        if (failures) state.SkipWithError("calls failed");
        Tamsel::Web::WebClient::Instance().SetCaFile("");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GatewayRoundTrips)
    ->ArgName("keepConnections")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Packing a call into its TUP request and queueing it (nothing starts: the cap is 0).
void BM_PackAndQueueCall(benchmark::State& state) {
    QuietConsole();
    Tamsel::Engine::Engine engine;
    auto channel = std::make_unique<HttpTarsChannel>(nullptr, "https://127.0.0.1:1/tup", "tamselui");
    channel->MaxRequestCount = 0;
    for (auto _ : state) {
        channel->Send(RoomCall(), nullptr, nullptr);
        if (channel->Waiting().size() == 10000) {
            state.PauseTiming();
            channel = std::make_unique<HttpTarsChannel>(nullptr, "https://127.0.0.1:1/tup", "tamselui");
            channel->MaxRequestCount = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PackAndQueueCall);

// Reading a small reply: the TUP packet, the code, the response record.
void BM_ReadReply(benchmark::State& state) {
    QuietConsole();
    tamsel::tars::TupPacket reply;
    reply.servantName = "tamselui";
    reply.funcName = "getRoomById";
    reply.PutInt32("", 0);
    reply.PutStruct("tRsp", *SmallRoom());
    const auto bytes = reply.Encode();
    auto call = RoomCall();
    for (auto _ : state) benchmark::DoNotOptimize(call->ReadHttpRsp(bytes));
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadReply);

}  // namespace
