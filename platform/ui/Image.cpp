/*
 * Gives an image's element its sprite's size; without sprite or rectangle nothing changes.
 */
#include "platform/ui/Image.h"

namespace Tamsel::UI {

void Image::SizeToSprite() {
    auto rect = uiRect();
    if (sprite && rect) rect->size = sprite->size;
}

}  // namespace Tamsel::UI
