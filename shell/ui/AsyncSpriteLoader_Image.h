// The sprite loader on a UI image: the image on the same object shows the loaded sprite and,
// while autoSetNativeSize is on, its element takes the sprite's native size on each load.
#pragma once

#include <memory>

#include "platform/ui/Image.h"
#include "shell/ui/AsyncSpriteLoader.h"

namespace Tamsel {

class AsyncSpriteLoader_Image : public AsyncSpriteLoaderOn<UI::Image> {
public:
    bool autoSetNativeSize = true;

protected:
    void OnSpriteLoad(const std::shared_ptr<Catalog::Sprite>& sprite) override {
        auto image = Show(sprite);
        if (image && image->sprite && autoSetNativeSize) image->SizeToSprite();
    }
};

}  // namespace Tamsel
