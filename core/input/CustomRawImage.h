// A raw image that reports clicks, presses and drags on it to script callbacks.
#pragma once

#include "core/input/PointerEventCallbacks.h"
#include "platform/ui/RawImage.h"

namespace Tamsel::Common {

class CustomRawImage : public Tamsel::UI::RawImage, public PointerEventCallbacks {};

}  // namespace Tamsel::Common
