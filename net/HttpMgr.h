// Runs direct requests (HttpConnection) as routines on CoroutineHelper and reports each
// through a polling handle; nothing is queued. Main thread only; needs a current engine.
//
//   auto handle = HttpMgr::Instance().Request<tamsel::GetLatestConfigRsp>(
//       "getLatestConfig", req, [](const auto& rsp) { use(rsp); }, [] { retryLater(); });
#pragma once

#include <memory>
#include <string>

#include "core/singleton/CoroutineHelper.h"
#include "core/singleton/Singleton.h"
#include "net/HttpConnection.h"
#include "net/HttpHandle.h"

namespace Tamsel {

class HttpMgr : public Common::Singleton<HttpMgr> {
public:
    // Starts the request to HttpConnection::sURL at once and returns its handle. On the reply:
    // the record goes into `result`, the handle becomes complete and successful and `success`
    // runs; on any failure (a `success` that throws included) it becomes complete and not
    // successful and `fail` runs.
    template <ResponseRecord TRsp, std::derived_from<tamsel::TarsStruct> TReq>
    std::shared_ptr<HttpHandle<TRsp>> Request(std::string function, std::shared_ptr<TReq> req,
                                              typename HttpHandle<TRsp>::SuccessHandler success,
                                              typename HttpHandle<TRsp>::FailHandler fail) {
        auto handle = std::make_shared<HttpHandle<TRsp>>();
        handle->callback = std::move(success);
        handle->failCallback = std::move(fail);
        auto routine = HttpConnection::Request<TRsp>(
            std::move(function), std::move(req),
            [handle](const std::shared_ptr<TRsp>& result) {
                handle->result = result;
                handle->isComplete = true;
                handle->isSuccessful = true;
                if (handle->callback) handle->callback(result);
            },
            [handle](const HttpError&) {
                handle->isComplete = true;
                handle->isSuccessful = false;
                if (handle->failCallback) handle->failCallback();
            });
        handle->coroutine = Common::CoroutineHelper::Instance()->StartCoroutine(std::move(routine));
        return handle;
    }

private:
    friend class Common::Singleton<HttpMgr>;
    HttpMgr() = default;
};

}  // namespace Tamsel
