// The screen: the target that cameras without a target texture draw into, sized by the host
// (720 x 1280 until it says otherwise).
#pragma once

#include <memory>

#include "platform/render/RenderTexture.h"

namespace Tamsel::Render {

class Screen {
public:
    static int width();
    static int height();
    // A size below 1 or past the device's limit is refused with a console line.
    static void SetResolution(int width, int height);
    // The screen's render target (made again when the size changes).
    static std::shared_ptr<RenderTexture> target();
};

}  // namespace Tamsel::Render
