// A 2-D sprite drawn in the scene (not on a canvas). Headless: the sprite and its drawn size
// are kept, nothing is drawn.
#pragma once

#include <glm/vec2.hpp>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/Assets.h"

namespace Tamsel::UI {

class SpriteRenderer : public Tamsel::Engine::Component {
public:
    std::shared_ptr<const Sprite> sprite;
    // The size the sprite is drawn at, in world units (a sliced sprite stretched to fill it).
    glm::vec2 size{1, 1};
};

}  // namespace Tamsel::UI
