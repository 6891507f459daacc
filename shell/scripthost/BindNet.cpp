// The gateway call records the scripts build and receive: HttpTars (a function number, the
// request record and, after the reply, the return code and response record) and HttpError.
// NetMgr.Send, which sends them, binds here once the network manager exists.
#include "net/HttpError.h"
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
    ClassBuilder<HttpError>(L, "Tamsel.HttpError")
        .Getter("Message", &HttpError::Message)
        .Getter("Code", &HttpError::Code)
        .Method("ToString", &HttpError::ToString);
}

}  // namespace Tamsel::Bindings
