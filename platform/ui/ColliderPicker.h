// Put on a camera object: while one is active and enabled, the pointer router also finds the
// 3-D objects whose ScreenCollider lies under the pointer, nearest first, beneath every UI
// graphic (the UI is drawn over the scene).
#pragma once

#include "platform/engine/Component.h"

namespace Tamsel::UI {

class ColliderPicker : public Tamsel::Engine::Component {};

}  // namespace Tamsel::UI
