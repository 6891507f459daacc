// What the host bridge asks of the network manager, which owns the bridge's channels and
// lives above the bridge.
#pragma once

#include <memory>

#include "protocol/shared/User.h"

namespace Tamsel {

class INetMgr {
public:
    virtual ~INetMgr() = default;
    // The user record that answers in place of the host's while it holds; none otherwise.
    virtual std::shared_ptr<tamsel::UserBase> GetTemporaryUserBase() = 0;
};

}  // namespace Tamsel
