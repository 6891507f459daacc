/*
 * Decodes and encodes JPEG through TurboJPEG, with RGBA pixels stored bottom row first. Decoding
 * reads the header, checks the size and then decompresses into a local buffer, which moves to the
 * caller at the very end. Encoding checks the image and the quality, lets the library allocate the
 * result and copies it out. TjHandle closes the library handle on every return path.
 */
#include <turbojpeg.h>

#include "platform/image/Image.h"
#include "platform/image/ImageLimits.h"

namespace Tamsel::Image {
namespace {

// Sole owner of a TurboJPEG handle; a copy would destroy it twice. It may hold null when the
// library could not start, so callers test get() first.
class TjHandle {
public:
    explicit TjHandle(tjhandle handle) : handle_(handle) {}
    ~TjHandle() {
        if (handle_) tjDestroy(handle_);
    }
    TjHandle(const TjHandle&) = delete;
    TjHandle& operator=(const TjHandle&) = delete;
    tjhandle get() const { return handle_; }

private:
    tjhandle handle_;
};

// Copies the library's text into a string, so the message outlives the handle.
std::string TjError(tjhandle handle, const char* what) {
    const char* text = tjGetErrorStr2(handle);
    return std::string(what) + ": " + (text && *text ? text : "damaged data");
}

}  // namespace

bool DecodeJpeg(std::string_view bytes, Image& out, std::string& error, const ImageLimits& limits) {
    TjHandle tj(tjInitDecompress());
    if (!tj.get()) {
        error = "the JPEG decoder could not start";
        return false;
    }
    // The library takes the size as unsigned long, which has 32 bits on some platforms; the bound
    // keeps the casts below from cutting it.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(~0UL >> 1)) {
        error = "not a readable JPEG: no data";
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.get(), data, static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                            &colorspace) != 0) {
        error = TjError(tj.get(), "not a readable JPEG");
        return false;
    }
    if (!CheckImageSize(width, height, limits, error)) {
        error = "JPEG refused: " + error;
        return false;
    }
    // Widened to size_t before multiplying, so the byte count is not computed in int. An 800 x 600
    // image takes 1920000 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    // Warnings (a truncated or corrupt stream) count as damage; progressive scans are capped.
    const int flags = TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    // Pitch 0 means tightly packed rows of width * 4 bytes, which matches the buffer's size.
    if (tjDecompress2(tj.get(), data, static_cast<unsigned long>(bytes.size()), pixels.data(), width, 0, height,
                      TJPF_RGBA, flags) != 0) {
        error = TjError(tj.get(), "damaged JPEG");
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba = std::move(pixels);
    return true;
}

bool EncodeJpeg(const Image& image, int quality, std::string& out, std::string& error) {
    // The library is not told the buffer's length and reads width * height * 4 bytes, so a shorter
    // vector would be read past its end.
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "the image has no pixels or the wrong number of bytes";
        return false;
    }
    if (quality < 1 || quality > 100) {
        error = "the JPEG quality must lie between 1 and 100";
        return false;
    }
    TjHandle tj(tjInitCompress());
    if (!tj.get()) {
        error = "the JPEG encoder could not start";
        return false;
    }
    // Null with size 0 makes the library allocate the output, which must go back through tjFree,
    // on failure too.
    unsigned char* encoded = nullptr;
    unsigned long size = 0;
    if (tjCompress2(tj.get(), image.rgba.data(), image.width, 0, image.height, TJPF_RGBA, &encoded, &size, TJSAMP_420,
                    quality, TJFLAG_BOTTOMUP) != 0) {
        error = TjError(tj.get(), "JPEG encoding failed");
        tjFree(encoded);
        return false;
    }
    out.assign(reinterpret_cast<const char*>(encoded), size);
    tjFree(encoded);
    return true;
}

}  // namespace Tamsel::Image
