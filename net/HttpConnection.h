// The direct road to the gateway, beside the queued gateway channel: each request is a
// routine that posts one version-3 TUP packet (the servant, the function name, the request
// under "tReq") as the whole body of a POST, with no total time-out, waits for the reply and
// hands back the response record read from "tRsp". Its lines go to the engine console only.
// Nothing is queued: the caller runs the routine (HttpMgr runs one on CoroutineHelper).
//
//   component.StartCoroutine(HttpConnection::getLatestConfig(
//       req, [](const std::shared_ptr<tamsel::GetLatestConfigRsp>& rsp) { use(rsp->config()); },
//       [](const HttpError& e) { report(e.ToString()); }));
//
// Exactly one handler runs per routine: `done` with the record, or `error` with the failure
// (code: the return code for "Tars Error", else 0). A `done` that throws leads to one `error`.
// A routine stopped before the reply aborts its transfer and calls neither.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/HttpError.h"
#include "net/RecordClass.h"
#include "platform/engine/Routine.h"
#include "platform/tars/TarsStruct.h"

namespace tamsel {
class GetLatestConfigReq;
class GetLatestConfigRsp;
}  // namespace tamsel

namespace Tamsel {

// A class a reply can be read into.
template <class T>
concept ResponseRecord = std::derived_from<T, tamsel::TarsStruct> && std::default_initializable<T>;

class HttpConnection final {
public:
    using ErrorHandler = std::function<void(const HttpError&)>;
    template <class TRsp>
    using DoneHandler = std::function<void(const std::shared_ptr<TRsp>&)>;
    using RecordHandler = DoneHandler<tamsel::TarsStruct>;
    using BytesHandler = std::function<void(const std::vector<uint8_t>& body)>;

    // The built-in test gateway: "https://" + the build setting TAMSEL_HTTP_CONNECTION_HOST
    // (localhost by default) + "/tup/".
    static std::string sURL;
    static const std::string sServant;  // "tamselui"

    // A request to sURL with sServant.
    template <ResponseRecord TRsp, std::derived_from<tamsel::TarsStruct> TReq>
    static Engine::Routine Request(std::string function, std::shared_ptr<TReq> req, DoneHandler<TRsp> done,
                                   ErrorHandler error) {
        return Request<TRsp>(sURL, sServant, std::move(function), std::move(req), std::move(done), std::move(error));
    }

    template <ResponseRecord TRsp, std::derived_from<tamsel::TarsStruct> TReq>
    static Engine::Routine Request(std::string url, std::string servant, std::string function,
                                   std::shared_ptr<TReq> req, DoneHandler<TRsp> done, ErrorHandler error) {
        RecordHandler untyped;
        if (done) {
            untyped = [done = std::move(done)](const std::shared_ptr<tamsel::TarsStruct>& rsp) {
                done(std::static_pointer_cast<TRsp>(rsp));
            };
        }
        return RequestRecord(std::move(url), std::move(servant), std::move(function), std::move(req),
                             RecordClass::Of<TRsp>(), std::move(untyped), std::move(error));
    }

    // "getLatestConfig" to sURL.
    static Engine::Routine getLatestConfig(std::shared_ptr<tamsel::GetLatestConfigReq> req,
                                           DoneHandler<tamsel::GetLatestConfigRsp> done, ErrorHandler error);

    // Posts ready-made bytes as the body and hands back the reply body as it came; `servant`
    // is not used. A `done` that throws is not turned into an `error`: it reaches the engine's
    // exception boundary as any routine's failure does.
    static Engine::Routine Request(std::string url, std::string servant, std::string function,
                                   std::vector<uint8_t> reqBytes, BytesHandler done, ErrorHandler error);

    // The typed request with the response class named at run time (a record class). A request
    // record that is none, or that cannot be packed, fails at once with code 0.
    static Engine::Routine RequestRecord(std::string url, std::string servant, std::string function,
                                         std::shared_ptr<const tamsel::TarsStruct> req, RecordClass rspType,
                                         RecordHandler done, ErrorHandler error);

    HttpConnection() = delete;
};

}  // namespace Tamsel
