// PNG and JPEG through libpng and TurboJPEG: round trips, the bottom-left origin, limits
// checked before decoding, and damaged data.
#include <gtest/gtest.h>

#include "platform/image/Image.h"
#include "platform/mesh/Texture2D.h"

namespace Tamsel::Image {
namespace {

// Encodes small generated images, decodes them again and checks the pixels, the refusals and the
// error texts, then does the same through Texture2D. Gradient supplies the input: red grows with
// x, green with y and alpha falls with x, so a flipped, mirrored or shifted result shows in the
// values. Row 0 is the bottom row throughout. Refused data must leave the output image empty,
// while a texture that already has pixels keeps them.
Image Gradient(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.PixelAt(x, y);
            // Reaches 255 in the last column, and the max keeps an image one pixel wide from
            // dividing by zero.
            p[0] = static_cast<uint8_t>(x * 255 / std::max(1, width - 1));
            p[1] = static_cast<uint8_t>(y * 255 / std::max(1, height - 1));
            p[2] = 128;
            p[3] = static_cast<uint8_t>(255 - x);
        }
    }
    return image;
}

TEST(Image, PngRoundTripsExactlyWithTheBottomRowFirst) {
    const Image image = Gradient(16, 8);
    std::string png, error;
    ASSERT_TRUE(EncodePng(image, png, error)) << error;
    EXPECT_EQ(SniffImageFormat(png), ImageFormat::Png);
    Image back;
    ASSERT_TRUE(DecodeImage(png, back, error)) << error;
    EXPECT_EQ(back.width, 16);
    EXPECT_EQ(back.height, 8);
    EXPECT_EQ(back.rgba, image.rgba);
    EXPECT_EQ(back.PixelAt(0, 0)[1], 0);    // bottom row: green 0
    EXPECT_EQ(back.PixelAt(0, 7)[1], 255);  // top row
}

TEST(Image, JpegRoundTripsWithinTheCodecsLoss) {
    Image image = Gradient(32, 16);
    // JPEG stores no alpha, so the gradient's falling alpha could not come back; made opaque, all
    // four channels can be compared below.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    std::string jpeg, error;
    ASSERT_TRUE(EncodeJpeg(image, 95, jpeg, error)) << error;
    EXPECT_EQ(SniffImageFormat(jpeg), ImageFormat::Jpeg);
    Image back;
    ASSERT_TRUE(DecodeImage(jpeg, back, error)) << error;
    ASSERT_EQ(back.width, 32);
    ASSERT_EQ(back.height, 16);
    int worst = 0;
    // The bytes are promoted to int before subtracting, so a negative difference is handled
    // properly by abs.
    for (size_t i = 0; i < back.rgba.size(); ++i) worst = std::max(worst, std::abs(back.rgba[i] - image.rgba[i]));
    EXPECT_LE(worst, 12);
    EXPECT_LT(back.PixelAt(0, 0)[1], 20);  // the bottom row stays at the bottom
    EXPECT_GT(back.PixelAt(0, 15)[1], 235);
}

TEST(Image, SizesOverTheLimitsAreRefusedBeforeDecoding) {
    std::string png, jpeg, error;
    Image big = Gradient(64, 32);
    ASSERT_TRUE(EncodePng(big, png, error));
    ASSERT_TRUE(EncodeJpeg(big, 80, jpeg, error));
    for (const std::string* bytes : {&png, &jpeg}) {
        Image out;
        // Each call breaks one limit only. Here the width of 64 is over 32 while the second limit
        // is far above the 2048 pixels; in the next call both sides fit in 100, but 2048 pixels
        // are over 1000.
        EXPECT_FALSE(DecodeImage(*bytes, out, error, ImageLimits{32, 1 << 20}));
        EXPECT_NE(error.find("64 x 32, over the limit"), std::string::npos) << error;
        EXPECT_FALSE(DecodeImage(*bytes, out, error, ImageLimits{100, 1000}));
        EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
}

TEST(Image, DamagedDataIsRefusedWithTheDecodersReason) {
    std::string png, jpeg, error;
    const Image image = Gradient(16, 16);
    ASSERT_TRUE(EncodePng(image, png, error));
    ASSERT_TRUE(EncodeJpeg(image, 80, jpeg, error));
    std::string flipped = png;
    // XOR with a nonzero value is sure to change the byte. The length stays right, so this damage
    // has to be caught by the content, for instance by PNG's chunk checksums.
    flipped[png.size() / 2] = static_cast<char>(flipped[png.size() / 2] ^ 0x55);
    // Cutting 20 bytes removes the 12-byte IEND chunk and the end of the chunk before it. The
    // first 30 bytes stop inside the header, as signature and IHDR take 33. The last two inputs
    // have no known signature, so the error names neither format as the culprit.
    const struct {
        std::string bytes;
        const char* cause;
    } cases[] = {
        {png.substr(0, png.size() - 20), "PNG"},
        {flipped, "PNG"},
        {png.substr(0, 30), "PNG"},
        {jpeg.substr(0, jpeg.size() / 2), "JPEG"},
        {jpeg.substr(0, 10), "JPEG"},
        {"not an image", "neither a PNG nor a JPEG"},
        {"", "neither"},
    };
    for (const auto& c : cases) {
        Image out;
        EXPECT_FALSE(DecodeImage(c.bytes, out, error)) << c.cause;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
}

TEST(Texture2D, DecodesPixelsAndKeepsThemOnAFailedLoad) {
    std::string png, error;
    ASSERT_TRUE(EncodePng(Gradient(4, 2), png, error));
    auto texture = Engine::Texture2D::FromBytes("Assets/a.png", png, error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width(), 4);
    // From Gradient(4, 2) at (3, 1): red 3 * 255 / 3 = 255, green 1 * 255 / 1 = 255, blue 128,
    // alpha 255 - 3 = 252.
    EXPECT_EQ(texture->GetPixel32(3, 1), (Engine::Color32{255, 255, 128, 252}));
    EXPECT_EQ(texture->GetPixel32(9, -3), texture->GetPixel32(3, 0));  // clamped to the edge
    // A failed load into an existing texture reports false and leaves the old picture, whereas
    // FromBytes has nothing to keep and returns null.
    EXPECT_FALSE(texture->LoadImage("junk", error));
    EXPECT_EQ(texture->width(), 4);
    EXPECT_FALSE(Engine::Texture2D::FromBytes("Assets/b.png", "junk", error));
    EXPECT_NE(error.find("Assets/b.png"), std::string::npos);

    auto made = Engine::Texture2D::Create(2, 2);
    made->SetPixel(1, 0, {1, 0, 0, 1});
    made->Apply();
    EXPECT_EQ(made->GetPixel32(1, 0), (Engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(made->version(), 2u);
    std::string encoded;
    ASSERT_TRUE(made->EncodeToPNG(encoded, error));
    // Loads a 2 x 2 picture into the 4 x 2 texture. Pixel (1, 0) had red 85 and blue 128 before,
    // so pure red shows that the contents were replaced.
    EXPECT_TRUE(texture->LoadImage(encoded, error));
    EXPECT_EQ(texture->GetPixel32(1, 0), (Engine::Color32{255, 0, 0, 255}));
    // A zero side, or one just past kMaxSize, gives null instead of a texture.
    EXPECT_EQ(Engine::Texture2D::Create(0, 4), nullptr);
    EXPECT_EQ(Engine::Texture2D::Create(4, Engine::Texture2D::kMaxSize + 1), nullptr);
}

}  // namespace
}  // namespace Tamsel::Image
