// The root of a UI tree. The pointer router looks for visuals under every active canvas;
// a canvas with a higher sorting order lies on top of one with a lower order.
#pragma once

#include "platform/engine/Component.h"

namespace Tamsel::UI {

class Canvas : public Tamsel::Engine::Component {
public:
    int drawOrder = 0;
};

}  // namespace Tamsel::UI
