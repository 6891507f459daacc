// The gateway call records the scripts build and receive: HttpTars (a function number, the
// request record and, after the reply, the return code and response record) and HttpError.
// NetMgr.Send, which sends them, binds here once the network manager exists. HttpRequest is
// what the HTTP channel's response handlers receive: the finished web request's outcome.
#include "net/HttpError.h"
#include "net/HttpRequest.h"
#include "net/HttpTars.h"
#include "net/RecordClass.h"
#include "platform/script/Callbacks.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel::Bindings {

void RegisterNet(lua_State* L) {
    using Script::ClassBuilder;
    ClassBuilder<HttpTars>(L, "Tamsel.HttpTars")
        .Base<tamsel::TarsStruct>()
        // HttpTars.New(funcId, request, responseRecordName or "", flag)
        .Static(
            "New",
            [](int funcId, std::shared_ptr<tamsel::TarsStruct> request, std::string responseType, std::string flag) {
                return responseType.empty()
                           ? std::make_shared<HttpTars>(funcId, request, flag)
                           : std::make_shared<HttpTars>(funcId, request, RecordClass::Named(responseType), flag);
            })
        .Field("flag", &HttpTars::flag)
        .Getter("funcId", &HttpTars::funcId)
        .Getter("funcName", &HttpTars::funcName)
        .Getter("reqTars", &HttpTars::reqTars)
        .Getter("rspTars", &HttpTars::rspTars)
        .Getter("errorCode", [](HttpTars& call) { return call.errorCode(); });
    ClassBuilder<HttpRequest>(L, "Tamsel.HttpRequest")
        .Getter("url", [](HttpRequest& r) { return r.webRequest ? r.webRequest->url() : std::string(); })
        .Getter("isDone", [](HttpRequest& r) { return r.webRequest && r.webRequest->isDone(); })
        .Getter("responseCode",
                [](HttpRequest& r) { return r.webRequest ? static_cast<int64_t>(r.webRequest->responseCode()) : 0; })
        .Getter("error", [](HttpRequest& r) { return r.webRequest ? r.webRequest->error() : std::string(); })
        .Getter("text", [](HttpRequest& r) { return r.webRequest ? r.webRequest->text() : std::string(); });
    ClassBuilder<HttpError>(L, "Tamsel.HttpError")
        .Getter("Message", &HttpError::Message)
        .Getter("Code", &HttpError::Code)
        .Method("ToString", &HttpError::ToString);
}

}  // namespace Tamsel::Bindings
