// A UI image showing a sprite.
#pragma once

#include <memory>

#include "platform/ui/Assets.h"
#include "platform/ui/Graphic.h"

namespace Tamsel::UI {

class Image : public Graphic {
public:
    std::shared_ptr<const Sprite> sprite;

    // Sizes the element to the sprite's native size; nothing without a sprite.
    void SetNativeSize();
};

}  // namespace Tamsel::UI
