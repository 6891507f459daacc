// The scripts' helpers over the host call channel.
#pragma once

#include <cstdint>
#include <memory>

#include "protocol/shared/User.h"

namespace Tamsel {

class NetDataUtil {
public:
    // The state's id; 1 when there is no state.
    static int32_t GetPellixStateId(const std::shared_ptr<const tamsel::PellixState>& state) {
        return state ? state->id() : 1;
    }
};

}  // namespace Tamsel
