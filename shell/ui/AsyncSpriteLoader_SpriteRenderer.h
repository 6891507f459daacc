// The sprite loader on a 2-D sprite renderer: the renderer on the same object shows the
// loaded sprite.
#pragma once

#include <memory>

#include "platform/ui/SpriteRenderer.h"
#include "shell/ui/AsyncSpriteLoader.h"

namespace Tamsel {

class AsyncSpriteLoader_SpriteRenderer : public AsyncSpriteLoaderOn<UI::SpriteRenderer> {
protected:
    void OnSpriteLoad(const std::shared_ptr<Catalog::Sprite>& sprite) override { Show(sprite); }
};

}  // namespace Tamsel
