// A 2-D texture: RGBA8 pixels with the bottom-left origin (row 0 is the bottom row), made
// empty at a size or decoded from PNG or JPEG content.
//
// Pixel edits take effect for drawing after Apply(), which bumps the texture's version.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/image/Image.h"
#include "platform/mesh/Texture.h"

namespace Tamsel::Engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
};

class Texture2D : public Texture {
public:
    static constexpr const char* kTypeName = "Texture2D";
    static constexpr int kMaxSize = 16384;

    // A texture of that size, transparent black; none (with a console error) for a size
    // below 1 or past kMaxSize.
    static std::shared_ptr<Texture2D> Create(int width, int height, std::string name = "Texture2D");
    // Decodes PNG or JPEG content (sizes checked against the image limits before decoding).
    static std::shared_ptr<Texture2D> FromBytes(const std::string& name, const std::string& bytes, std::string& error);
    // The shared 4 x 4 white texture; callers must not change it.
    static const std::shared_ptr<Texture2D>& whiteTexture();

    explicit Texture2D(std::string name, Image::Image image);

    int width() const override { return image_.width; }
    int height() const override { return image_.height; }
    const Image::Image& image() const { return image_; }
    const std::vector<uint8_t>& pixels() const { return image_.rgba; }

    // Replaces size and pixels with decoded PNG or JPEG content; false (texture unchanged)
    // for data that does not decode.
    bool LoadImage(std::string_view bytes, std::string& error);
    // Changes the size; pixels become transparent black. False for an invalid size.
    bool Reinitialize(int width, int height);

    // Coordinates outside the texture clamp to its edge.
    Color32 GetPixel32(int x, int y) const;
    glm::vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const glm::vec4& color);
    void SetPixel32(int x, int y, Color32 color);
    std::vector<Color32> GetPixels32() const;
    // Needs width x height colours, bottom row first.
    bool SetPixels32(const std::vector<Color32>& colors);

    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

    bool EncodeToPNG(std::string& out, std::string& error) const;
    bool EncodeToJPG(std::string& out, std::string& error, int quality = 75) const;

private:
    Image::Image image_;
    uint64_t version_ = 1;
};

}  // namespace Tamsel::Engine
