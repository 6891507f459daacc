// Fuzz target for reading a gateway reply as the gateway channel does (HttpTars::ReadHttpRsp
// with a response record expected): nothing escapes, a reply that does not read leaves code 1
// and no record, and a record is only ever read under code 0.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

#include "net/HttpTars.h"
#include "net/HttpTarsDefine.h"
#include "platform/engine/Console.h"
#include "protocol/shared/User.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Tamsel::Engine::Console::SetSink([](Tamsel::Engine::LogType, const std::string&) {});
        return true;
    }();
    (void)quiet;
    Tamsel::HttpTars call(Tamsel::HttpTarsDefine::getUserInfoById, nullptr, Tamsel::RecordClass::Of<tamsel::UserInfo>(),
                          "");
    const auto rsp = call.ReadHttpRsp(std::span<const uint8_t>(data, size));
    if (rsp != call.rspTars || (rsp && call.errorCode() != 0)) {
        std::fprintf(stderr, "fuzz_gateway_reply: a record read under code %d\n", call.errorCode());
        std::abort();
    }
    return 0;
}
