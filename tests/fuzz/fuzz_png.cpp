// Fuzz target for the PNG decoder: decoded or refused with a cause, never more pixels than
// the limits allow.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/image/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Tamsel::Image::ImageLimits limits{1024, 512 * 512};
    Tamsel::Image::Image image;
    std::string error;
    if (!Tamsel::Image::DecodePng(std::string_view(reinterpret_cast<const char*>(data), size), image, error, limits)) {
        if (error.empty() || !image.empty()) std::abort();
        return 0;
    }
    if (image.width > limits.maxDimension || image.height > limits.maxDimension ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        std::fprintf(stderr, "fuzz_png: a decoded image breaks the limits\n");
        std::abort();
    }
    return 0;
}
