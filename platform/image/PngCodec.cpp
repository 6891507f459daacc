/*
 * Decodes and encodes PNG through libpng's simplified API, with RGBA pixels stored bottom row
 * first. Decoding goes in two steps, header and then pixels, with the size check between them.
 * Encoding also takes two calls, the first to learn the size and the second to write. In both
 * directions the caller's output is replaced after the last step has succeeded.
 */
#include <png.h>

#include <memory>

#include "platform/image/Image.h"
#include "platform/image/ImageLimits.h"

namespace Tamsel::Image {
namespace {

// libpng requires the version to be set before the first call. The destructor releases the read
// state when decoding stops between the two steps, as it does for a refused size.
struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
};

std::string PngError(const png_image& image, const char* what) {
    return std::string(what) + ": " + (image.message[0] ? image.message : "damaged data");
}

}  // namespace

bool DecodePng(std::string_view bytes, Image& out, std::string& error, const ImageLimits& limits) {
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
        error = PngError(png.image, "not a readable PNG");
        return false;
    }
    // The header alone gives the size; nothing is allocated for pixels before it passes.
    if (!CheckImageSize(png.image.width, png.image.height, limits, error)) {
        error = "PNG refused: " + error;
        return false;
    }
    const int width = static_cast<int>(png.image.width), height = static_cast<int>(png.image.height);
    // Asks libpng to convert whatever the file holds to 8-bit RGBA. It must be set before the
    // stride is computed, because the row size depends on the format: 3 pixels give 12 bytes, so a
    // stride of -12.
    png.image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // A negative row stride stores the rows bottom up.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, pixels.data(), stride, nullptr)) {
        error = PngError(png.image, "damaged PNG");
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba = std::move(pixels);
    return true;
}

bool EncodePng(const Image& image, std::string& out, std::string& error) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "the image has no pixels or the wrong number of bytes";
        return false;
    }
    PngImage png;
    png.image.width = static_cast<png_uint_32>(image.width);
    png.image.height = static_cast<png_uint_32>(image.height);
    png.image.format = PNG_FORMAT_RGBA;
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png.image));
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes no data and just stores the needed byte count in size.
    if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, image.rgba.data(), stride, nullptr)) {
        error = PngError(png.image, "PNG encoding failed");
        return false;
    }
    std::string encoded(size, '\0');
    if (!png_image_write_to_memory(&png.image, encoded.data(), &size, 0, image.rgba.data(), stride, nullptr)) {
        error = PngError(png.image, "PNG encoding failed");
        return false;
    }
    // The second call sets size to the bytes actually written, so the string is cut to that.
    encoded.resize(size);
    out = std::move(encoded);
    return true;
}

}  // namespace Tamsel::Image
