// A UI image showing a sprite.
#pragma once

#include <memory>

#include "platform/ui/Assets.h"
#include "platform/ui/Visual.h"

namespace Tamsel::UI {

class Image : public Visual {
public:
    std::shared_ptr<const Sprite> sprite;

    // Sizes the element to the sprite's native size; nothing without a sprite.
    void SizeToSprite();
};

}  // namespace Tamsel::UI
