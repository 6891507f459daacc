#include "platform/ui/Image.h"

namespace Tamsel::UI {

void Image::SetNativeSize() {
    auto rect = rectTransform();
    if (sprite && rect) rect->size = sprite->size;
}

}  // namespace Tamsel::UI
