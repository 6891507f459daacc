/*
 * Exposes NetMgr's Send to the scripts, wrapping the two script callbacks in functions of the
 * types NetMgr expects.
 */
#include "shell/app/NetMgrBindings.h"

#include <functional>
#include <memory>

#include "bridge/NetMgr.h"
#include "net/HttpError.h"
#include "net/HttpTars.h"
#include "platform/script/Binding.h"
#include "platform/script/Callbacks.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel::App {
namespace {

using Record = std::shared_ptr<tamsel::TarsStruct>;
using OnReply = std::function<void(std::shared_ptr<HttpTars>)>;
using OnError = std::function<void(std::shared_ptr<HttpError>)>;

void BindNetMgr(lua_State* L, ScriptHolds&) {
    Script::ClassBuilder<NetMgr>(L, "Tamsel.NetMgr")
        .Static("Send", [](Record record, OnReply onReply, OnError onError) {
            NetMgr::Instance().Send(
                record,
                [onReply](const std::shared_ptr<HttpTars>& call) {
                    // A script may leave a callback out; calling an empty std::function would
                    // throw std::bad_function_call.
                    if (onReply) onReply(call);
                },
                [onError](const HttpError& error) {
                    // The error arrives by reference, so the script gets its own shared copy that
                    // it can keep after the callback ends.
                    if (onError) onError(std::make_shared<HttpError>(error));
                });
        });
}

}  // namespace

void RegisterNetMgrBindings() {
    static const bool once = [] {
        ScriptRegistrations::AddExtension("NetMgr", BindNetMgr);
        return true;
    }();
    (void)once;
}

}  // namespace Tamsel::App
