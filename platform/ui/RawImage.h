// A UI image showing a whole texture.
#pragma once

#include <memory>

#include "platform/ui/Assets.h"
#include "platform/ui/Graphic.h"

namespace Tamsel::UI {

class RawImage : public Graphic {
public:
    std::shared_ptr<const Texture> texture;
};

}  // namespace Tamsel::UI
