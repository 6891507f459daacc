// Fuzz target for images as content (PNG): the input is an image file, read as a texture and
// as a sprite. Seeds: small PNG files.
#include <cstdint>
#include <string>

#include "platform/catalog/ContentTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tamsel::Catalog;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    (void)Texture2D::FromBytes("fuzz.png", bytes, error);
    (void)Sprite::FromBytes("fuzz.png", bytes, error);
    return 0;
}
