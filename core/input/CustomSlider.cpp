/*
 * Passes the slider's current value to the begin or end callback, if set.
 */
#include "core/input/CustomSlider.h"

namespace Tamsel::Common {

void CustomSlider::OnBeginDrag(Tamsel::UI::PointerData&) {
    if (onBeginDrag) onBeginDrag(value());
}

void CustomSlider::OnEndDrag(Tamsel::UI::PointerData&) {
    if (onEndDrag) onEndDrag(value());
}

}  // namespace Tamsel::Common
