#include "core/input/CustomSlider.h"

namespace Tamsel::Common {

void CustomSlider::OnBeginDrag(Tamsel::UI::PointerEventData&) {
    if (onBeginDrag) onBeginDrag(value());
}

void CustomSlider::OnEndDrag(Tamsel::UI::PointerEventData&) {
    if (onEndDrag) onEndDrag(value());
}

}  // namespace Tamsel::Common
