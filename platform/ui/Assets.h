// The picture assets that images show. Headless: a name and a size stand for the pixels.
#pragma once

#include <glm/vec2.hpp>
#include <string>

namespace Tamsel::UI {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
};

struct Sprite {
    std::string name;
    glm::vec2 size{0, 0};  // native size in pixels
};

}  // namespace Tamsel::UI
