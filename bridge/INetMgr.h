// What the host bridge asks of the network manager, which owns the bridge's channels and
// lives above the bridge. The network manager registers itself once it exists.
#pragma once

#include <memory>

#include "platform/tars/TarsStruct.h"
#include "protocol/shared/User.h"

namespace Tamsel {

class ICallNativeChannel;
class ITamselMessageChannel;

class INetMgr {
public:
    virtual ~INetMgr() = default;
    // The user record that answers in place of the host's while it holds; none otherwise.
    virtual std::shared_ptr<tamsel::UserBase> GetTemporaryUserBase() = 0;
    // Broadcasts one received record under its packet number, typed as the record base.
    virtual void Receive(const std::shared_ptr<tamsel::TarsStruct>& record) = 0;
    virtual ICallNativeChannel& GetNativeCaller() = 0;
    virtual ITamselMessageChannel& GetCSharpRecvier() = 0;

    // The process's network manager once it exists; none before.
    static INetMgr* Existing() { return existing_; }
    static void SetExisting(INetMgr* netMgr) { existing_ = netMgr; }

private:
    static inline INetMgr* existing_ = nullptr;
};

}  // namespace Tamsel
