// The parking place for pooled scene objects: a persistent, inactive scene object, so that
// whatever is placed under it is hidden and survives scene loads.
#pragma once

#include "core/singleton/MonoSingleton.h"

namespace Tamsel::Common {

class PoolManager : public MonoSingleton<PoolManager> {
protected:
    void Awake() override;
};

}  // namespace Tamsel::Common
