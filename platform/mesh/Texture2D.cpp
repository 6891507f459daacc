/*
 * Implements a texture as an image held in main memory together with a version number. Create and
 * FromBytes hand back null instead of a texture for a bad size or undecodable content. LoadImage
 * and Reinitialize replace the whole image and call Apply themselves, while the pixel setters
 * leave that to the caller, so that many edits can share one version step. Float colours are
 * converted and passed on to the Color32 methods, which hold the bounds rules.
 */
#include "platform/mesh/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"

namespace Tamsel::Engine {
namespace {

bool ValidSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= Texture2D::kMaxSize && height <= Texture2D::kMaxSize;
}

Image::Image Blank(int width, int height) {
    Image::Image image;
    image.width = width;
    image.height = height;
    // Widening to size_t first keeps the whole product out of int arithmetic; zero in all four
    // channels is transparent black.
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    return image;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, std::string name) {
    if (!ValidSize(width, height)) {
        Console::LogError("Texture2D: size " + std::to_string(width) + " x " + std::to_string(height) +
                          " is outside 1 to " + std::to_string(kMaxSize));
        return nullptr;
    }
    return std::make_shared<Texture2D>(std::move(name), Blank(width, height));
}

std::shared_ptr<Texture2D> Texture2D::FromBytes(const std::string& name, const std::string& bytes, std::string& error) {
    Image::Image image;
    std::string why;
    if (!Image::DecodeImage(bytes, image, why)) {
        error = name + ": " + why;
        return nullptr;
    }
    return std::make_shared<Texture2D>(name, std::move(image));
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
    // Built on the first call and shared afterwards; C++ runs the initialisation of a local static
    // once, even with several threads calling.
    static const std::shared_ptr<Texture2D> white = [] {
        Image::Image image = Blank(4, 4);
        std::fill(image.rgba.begin(), image.rgba.end(), uint8_t{255});
        return std::make_shared<Texture2D>("UnityWhite", std::move(image));
    }();
    return white;
}

Texture2D::Texture2D(std::string name, Image::Image image) : Texture(std::move(name)), image_(std::move(image)) {}

bool Texture2D::LoadImage(std::string_view bytes, std::string& error) {
    Image::Image decoded;
    // Decoding into a local image keeps the current pixels and version when it fails.
    if (!Image::DecodeImage(bytes, decoded, error)) return false;
    image_ = std::move(decoded);
    Apply();
    return true;
}

bool Texture2D::Reinitialize(int width, int height) {
    if (!ValidSize(width, height)) return false;
    image_ = Blank(width, height);
    Apply();
    return true;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // Must come before the clamps: with a width of 0 the upper bound would be -1, below the lower
    // one, which std::clamp does not allow.
    if (image_.empty()) return {};
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    const uint8_t* p = image_.PixelAt(x, y);
    return {p[0], p[1], p[2], p[3]};
}

glm::vec4 Texture2D::GetPixel(int x, int y) const {
    const Color32 c = GetPixel32(x, y);
    return glm::vec4(c.r, c.g, c.b, c.a) / 255.0f;
}

void Texture2D::SetPixel(int x, int y, const glm::vec4& color) {
    SetPixel32(x, y, {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)});
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
    // Unlike reads, writes outside the texture are dropped, not moved to its edge.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    uint8_t* p = image_.PixelAt(x, y);
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> colors(static_cast<size_t>(width()) * height());
    for (size_t i = 0; i < colors.size(); ++i) {
        colors[i] = {image_.rgba[i * 4], image_.rgba[i * 4 + 1], image_.rgba[i * 4 + 2], image_.rgba[i * 4 + 3]};
    }
    return colors;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    // Checked before the loop, which indexes the image by this count; on a mismatch no pixel
    // changes.
    if (colors.size() != static_cast<size_t>(width()) * height()) {
        Console::LogError("Texture2D.SetPixels32: " + std::to_string(colors.size()) + " colours for a " +
                          std::to_string(width()) + " x " + std::to_string(height()) + " texture");
        return false;
    }
    for (size_t i = 0; i < colors.size(); ++i) {
        image_.rgba[i * 4] = colors[i].r;
        image_.rgba[i * 4 + 1] = colors[i].g;
        image_.rgba[i * 4 + 2] = colors[i].b;
        image_.rgba[i * 4 + 3] = colors[i].a;
    }
    return true;
}

bool Texture2D::EncodeToPNG(std::string& out, std::string& error) const { return Image::EncodePng(image_, out, error); }

bool Texture2D::EncodeToJPG(std::string& out, std::string& error, int quality) const {
    return Image::EncodeJpeg(image_, quality, out, error);
}

}  // namespace Tamsel::Engine
