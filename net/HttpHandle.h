// The polling handle of one HttpMgr request: complete once its reply has been handled, and
// successful when a response record came (then in `result`).
//
//   auto handle = HttpMgr::Instance().Request<tamsel::GetLatestConfigRsp>("getLatestConfig", req, {}, {});
//   ... each frame: if (handle->IsComplete() && handle->IsSuccessful()) use(handle->result);
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Routine.h"

namespace Tamsel {

template <class T>
class HttpHandle {
public:
    using SuccessHandler = std::function<void(const std::shared_ptr<T>&)>;
    using FailHandler = std::function<void()>;

    std::shared_ptr<T> result;
    SuccessHandler callback;   // runs with the record when one came
    FailHandler failCallback;  // runs on any failure (the HttpError itself is not passed on)
    bool isComplete = false;   // goes true exactly once
    bool isSuccessful = false;
    Engine::RoutineHandle coroutine;  // the running request routine

    bool IsComplete() const { return isComplete; }
    bool IsSuccessful() const { return isSuccessful; }
    // Does nothing: the request runs on to its end.
    void Destroy() {}
};

}  // namespace Tamsel
