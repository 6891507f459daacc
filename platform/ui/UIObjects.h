// Making UI objects from code, as content would: an object with its placement, under a parent.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/UIRect.h"

namespace Tamsel::UI {

struct Placement {
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 size{100, 100};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchor{0.5f, 0.5f};
};

// An object with a UIRect placed as given, under the parent (none: at the root).
std::shared_ptr<Tamsel::Engine::GameObject> CreateUIObject(const std::string& name,
                                                           const std::shared_ptr<Tamsel::Engine::GameObject>& parent,
                                                           const Placement& placement);

// A canvas covering a screen of the given size, its corner at the screen origin.
std::shared_ptr<Tamsel::Engine::GameObject> CreateCanvas(const std::string& name, glm::vec2 screenSize,
                                                         int drawOrder = 0);

}  // namespace Tamsel::UI
