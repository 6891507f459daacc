// Decoded images: RGBA8 pixels with the bottom-left origin (the first row in memory is the
// bottom row of the picture), and the PNG and JPEG codecs that read and write them.
//
// Decoders read the size first and refuse an image over the limits before anything is
// allocated for its pixels; damaged data (a broken chunk, a truncated stream, a warning of
// the JPEG decoder) is refused whole, with the decoder's reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tamsel::Image {

struct ImageLimits {
    int maxDimension = 8192;          // width and height each
    int64_t maxPixels = 4096 * 4096;  // width x height
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, bottom row first

    bool empty() const { return width == 0 || height == 0; }
    // The pixel at column x, row y counted from the bottom.
    const uint8_t* PixelAt(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    uint8_t* PixelAt(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

enum class ImageFormat { Unknown, Png, Jpeg };
ImageFormat SniffImageFormat(std::string_view bytes);
const char* ImageFormatName(ImageFormat format);

// Each returns false with `error` set and leaves `out` untouched on failure.
bool DecodePng(std::string_view bytes, Image& out, std::string& error, const ImageLimits& limits = {});
bool DecodeJpeg(std::string_view bytes, Image& out, std::string& error, const ImageLimits& limits = {});
// PNG or JPEG, told apart by their signatures.
bool DecodeImage(std::string_view bytes, Image& out, std::string& error, const ImageLimits& limits = {});

bool EncodePng(const Image& image, std::string& out, std::string& error);
// quality 1 to 100; alpha is dropped.
bool EncodeJpeg(const Image& image, int quality, std::string& out, std::string& error);

}  // namespace Tamsel::Image
