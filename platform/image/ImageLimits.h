// The size check shared by the decoders.
#pragma once

#include <cstdint>
#include <string>

#include "platform/image/Image.h"

namespace Tamsel::Image {

// False, with the reason, for an empty image or one over the limits.
bool CheckImageSize(int64_t width, int64_t height, const ImageLimits& limits, std::string& error);

}  // namespace Tamsel::Image
