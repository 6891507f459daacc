// A UI image showing a whole texture.
#pragma once

#include <memory>

#include "platform/ui/Assets.h"
#include "platform/ui/Visual.h"

namespace Tamsel::UI {

class RawImage : public Visual {
public:
    std::shared_ptr<const Texture> texture;
};

}  // namespace Tamsel::UI
