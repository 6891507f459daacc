// A component that draws GUI controls: the engine's GUI pass (after LateUpdate and the
// cameras) calls OnGUI of every enabled GuiBehaviour on an active object, in the order they
// were enabled, each inside the engine's exception boundary. A subclass that overrides
// OnEnable or OnDisable calls these first.
#pragma once

#include "platform/engine/Component.h"

namespace Tamsel::Gui {

class GuiBehaviour : public Engine::Component {
public:
    virtual void OnGUI() = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Tamsel::Gui
