// An image that reports clicks, presses and drags on it to script callbacks.
#pragma once

#include "core/input/PointerEventCallbacks.h"
#include "platform/ui/Image.h"

namespace Tamsel::Common {

class CustomImage : public Tamsel::UI::Image, public PointerEventCallbacks {};

}  // namespace Tamsel::Common
