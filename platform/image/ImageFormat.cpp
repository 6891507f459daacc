/*
 * Tells PNG from JPEG by the first bytes, passes the data to the matching decoder and holds the
 * size check that both decoders share. The file name or a declared type plays no part. DecodeImage
 * adds no check of its own beyond the signature: limits and damage are left to the decoder it
 * picks.
 */
#include "platform/image/Image.h"
#include "platform/image/ImageLimits.h"

namespace Tamsel::Image {
namespace {

bool CheckLimitsImpl(int64_t width, int64_t height, const ImageLimits& limits, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the image has no pixels";
        return false;
    }
    // Both sides are compared first, so the 64-bit product is formed from values that fit an int
    // and cannot overflow. With the default limits 8192 x 2048 is exactly 16777216 pixels and
    // passes, while 8192 x 2049 is refused.
    if (width > limits.maxDimension || height > limits.maxDimension || width * height > limits.maxPixels) {
        error = "the image is " + std::to_string(width) + " x " + std::to_string(height) + ", over the limit of " +
                std::to_string(limits.maxDimension) + " per side and " + std::to_string(limits.maxPixels) + " pixels";
        return false;
    }
    return true;
}

}  // namespace

bool CheckImageSize(int64_t width, int64_t height, const ImageLimits& limits, std::string& error) {
    return CheckLimitsImpl(width, height, limits, error);
}

ImageFormat SniffImageFormat(std::string_view bytes) {
    if (bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return ImageFormat::Png;
    // The casts matter where char is signed: there the byte 0xFF would read as -1 and not match.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF) {
        return ImageFormat::Jpeg;
    }
    return ImageFormat::Unknown;
}

const char* ImageFormatName(ImageFormat format) {
    switch (format) {
        case ImageFormat::Png: return "PNG";
        case ImageFormat::Jpeg: return "JPEG";
        case ImageFormat::Unknown: break;
    }
    return "unknown";
}

bool DecodeImage(std::string_view bytes, Image& out, std::string& error, const ImageLimits& limits) {
    switch (SniffImageFormat(bytes)) {
        case ImageFormat::Png: return DecodePng(bytes, out, error, limits);
        case ImageFormat::Jpeg: return DecodeJpeg(bytes, out, error, limits);
        case ImageFormat::Unknown: break;
    }
    error = "the data is neither a PNG nor a JPEG image";
    return false;
}

}  // namespace Tamsel::Image
