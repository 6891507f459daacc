// A 2-D sprite drawn in the scene (not on a canvas). Headless: the sprite is kept, nothing
// is drawn.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/Assets.h"

namespace Tamsel::UI {

class SpriteRenderer : public Tamsel::Engine::Component {
public:
    std::shared_ptr<const Sprite> sprite;
};

}  // namespace Tamsel::UI
