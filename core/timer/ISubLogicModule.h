// A part of the per-frame module list.
#pragma once

namespace Tamsel::Common {

class ISubLogicModule {
public:
    virtual ~ISubLogicModule() = default;
    virtual void Init() = 0;
    virtual void Update() = 0;
    virtual void Destroy() = 0;
};

}  // namespace Tamsel::Common
