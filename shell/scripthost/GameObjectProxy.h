// Passes the engine's enable, disable and destroy notifications of a scene object to callbacks
// set by the scripts (the script component does not forward them). An unset one is skipped.
#pragma once

#include "platform/delegate/Delegate.h"
#include "platform/engine/Component.h"

namespace Tamsel {

class GameObjectProxy : public Engine::Component {
public:
    Common::Action OnEnableAct;
    Common::Action OnDisableAct;
    Common::Action OnDestroyAct;

protected:
    void OnEnable() override {
        if (OnEnableAct) OnEnableAct();
    }
    void OnDisable() override {
        if (OnDisableAct) OnDisableAct();
    }
    void OnDestroy() override {
        if (OnDestroyAct) OnDestroyAct();
    }
};

}  // namespace Tamsel
