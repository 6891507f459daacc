// Captures of flat quads on a known clear colour, pixel by pixel, through PNG, JPEG and
// base64; the final-frame copy of two cameras; the overlay on both copy paths; movie frames.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/host/Base64.h"
#include "platform/image/Image.h"
#include "platform/render/RenderLoop.h"
#include "room/render/CaptureFinalScreenPassFeature.h"
#include "room/render/CaptureScreenHelper.h"
#include "room/render/OverlayCameraCapture.h"
#include "tests/room/render/RoomRenderFixture.h"
#include "tests/support/ConsoleLines.h"

namespace Tamsel::Testing {
namespace {

// Renders a view that is red on the left and blue on the right, then checks what each capture path
// makes of it: render targets, cut-out textures, encoded images, the final-frame copy, the overlay
// and the movie file. The camera, its target and the engine come from RoomRenderFixture. Because
// the colours meet at a known column, a pixel on either side shows whether an image was shifted,
// scaled or flipped sideways. The render pass keeps its target and switch in static fields, so
// tests that use them must put them back.
class CaptureTest : public RoomRenderFixture {
protected:
    void SetUp() override {
        RoomRenderFixture::SetUp();
        // A skip in the base set-up returns only from that function, so without this check the
        // lines below would run on a fixture that may not be complete.
        if (IsSkipped()) return;
        // 128 by 64 gives an aspect of 2, which turns the half-height of 1 into a half-width of 2.
        // The quad's right edge at x = 0 then falls on column 64.
        Render::Screen::SetResolution(128, 64);
        camera->backgroundColor = {0, 0, 1, 1};
        camera->orthographicSize = 1;                               // the screen shows x from -2 to 2, y from -1 to 1
        Quad(MaterialOf("Unlit", {1, 0, 0, 1}), {-1, 0, 0}, 1.0f);  // the left half, red
    }
    static constexpr Rgba kRed{255, 0, 0, 255};
    static constexpr Rgba kBlue{0, 0, 255, 255};
};

TEST_F(CaptureTest, ARenderTargetCaptureIsScreenSizedInTheDefaultFormatAndTheCameraIsLeftAsItWas) {
    EXPECT_EQ(CaptureScreenHelper::CaptureScreen(nullptr, 1), nullptr);
    // Temporary targets are counted for the whole pool, so the test compares with the count taken
    // before the capture instead of expecting a fixed number.
    const auto before = Render::RenderTexture::temporaryCounts();
    camera->allowHDR = true;
    auto rt = CaptureScreenHelper::CaptureScreen(camera, 4);
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->width(), 128);
    EXPECT_EQ(rt->height(), 64);
    EXPECT_EQ(rt->format(), Render::RenderTextureFormat::ARGB32);
    // The HDR intermediate is back in the pool already; only the result is out.
    EXPECT_EQ(Render::RenderTexture::temporaryCounts().inUse, before.inUse + 1);
    // The capture has to render into a target of its own, so the camera's previous one must be put
    // back.
    EXPECT_EQ(camera->targetTexture, target);
    const auto image = rt->ReadPixels();
    EXPECT_TRUE(PixelNear(image, 10, 32, kRed));
    EXPECT_TRUE(PixelNear(image, 120, 32, kBlue));
    // The result belongs to the pool, and the caller has to hand it back.
    Render::RenderTexture::ReleaseTemporary(rt);

    camera->allowHDR = false;
    rt = CaptureScreenHelper::CaptureScreen(camera, 2);
    EXPECT_EQ(rt->depth(), 32);
    EXPECT_TRUE(PixelNear(rt->ReadPixels(), 10, 32, kRed));
    Render::RenderTexture::ReleaseTemporary(rt);
}

TEST_F(CaptureTest, ARectangleIsReadFromItsCornerAndItsSizeIsTheIntegerParts) {
    // Without a camera this overload returns the shared white texture, while the one that returns
    // a render target gives null.
    EXPECT_EQ(CaptureScreenHelper::CaptureScreen(nullptr, Render::Rect{0, 0, 4, 4}), Engine::Texture2D::whiteTexture());
    auto texture = CaptureScreenHelper::CaptureScreen(camera, Render::Rect{60, 5, 10.7f, 50.2f});
    ASSERT_EQ(texture->width(), 10);
    ASSERT_EQ(texture->height(), 50);
    // Screen columns 60..69: the red half ends at 64.
    EXPECT_EQ(texture->GetPixel32(0, 0), (Engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(texture->GetPixel32(3, 49), (Engine::Color32{255, 0, 0, 255}));
    // Texture column 4 is screen column 60 + 4 = 64, the first blue one; column 3 is still red.
    EXPECT_EQ(texture->GetPixel32(4, 0), (Engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(camera->targetTexture, target);
    // Past the screen's edge: transparent black.
    auto edge = CaptureScreenHelper::CaptureScreen(camera, Render::Rect{124, 0, 8, 2});
    // Column 3 is screen column 124 + 3 = 127, the last that exists; column 4 would be 128.
    EXPECT_EQ(edge->GetPixel32(3, 0), (Engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(edge->GetPixel32(4, 0), (Engine::Color32{0, 0, 0, 0}));
}

TEST_F(CaptureTest, ACullingMaskOfZeroShowsOnlyTheClearColourAndTheOldMaskComesBack) {
    // A mask other than 0 lets the last camera check tell the restored value from the one used
    // during the capture.
    camera->cullingMask = 0x7;
    auto texture = CaptureScreenHelper::CaptureScreen(camera, Render::Rect{0, 0, 128, 64}, 0);
    // This pixel lies in the red half, so blue here means that the quad was not drawn.
    EXPECT_EQ(texture->GetPixel32(10, 32), (Engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(camera->cullingMask, 0x7);
    EXPECT_EQ(CaptureScreenHelper::CaptureScreen(nullptr, Render::Rect{0, 0, 4, 4}, 0),
              Engine::Texture2D::whiteTexture());
}

TEST_F(CaptureTest, ARenderThatFailsStillPutsTheCamerasTargetAndMaskBack) {
    camera->cullingMask = 0x5;
    // The exception leaves from the middle of a render, so the camera can be restored only by code
    // that also runs during unwinding. Otherwise it would go on drawing into the capture's target.
    Render::RenderPipeline::AddFeature(std::make_shared<ThrowingFeature>());
    EXPECT_THROW(CaptureScreenHelper::CaptureScreen(camera, Render::Rect{0, 0, 8, 8}, 0), std::runtime_error);
    EXPECT_EQ(camera->targetTexture, target);
    EXPECT_EQ(camera->cullingMask, 0x5);
    EXPECT_THROW(CaptureScreenHelper::CaptureScreen(camera, 1), std::runtime_error);
    EXPECT_EQ(camera->targetTexture, target);
}

TEST_F(CaptureTest, SizesBelowOneOrPastTheLimitGiveTheWhiteTextureWithAnError) {
    ConsoleLines console;
    const float limit = static_cast<float>(Render::SystemInfo::maxTextureSize());
    const auto& white = Engine::Texture2D::whiteTexture();
    // 0.5 becomes 0 once cut to its integer part, which is below the smallest size of 1.
    EXPECT_EQ(CaptureScreenHelper::CaptureScreen(camera, Render::Rect{0, 0, 0.5f, 10}), white);
    EXPECT_EQ(CaptureScreenHelper::CaptureScreen(camera, Render::Rect{0, 0, 10, limit + 1}), white);
    EXPECT_EQ(CaptureScreenHelper::ResizeTex2d(white, {0, 4}), white);
    // NaN compares false with both limits, so a test for "too small" or "too large" lets it
    // through, and converting it to int is undefined in C++. The size check has to reject it
    // explicitly.
    EXPECT_EQ(CaptureScreenHelper::ResizeTex2d(white, {NAN, 4}), white);
    ASSERT_EQ(console.lines.size(), 4u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(console.lines[0].rfind("error: CaptureScreenHelper.CaptureScreen: size", 0), 0u) << console.lines[0];
    EXPECT_EQ(console.lines[2].rfind("error: CaptureScreenHelper.ResizeTex2d: size", 0), 0u) << console.lines[2];
    EXPECT_EQ(CaptureScreenHelper::ResizeTex2d(nullptr, {4, 4}), white);
    EXPECT_EQ(console.lines.size(), 4u);  // a missing source is no error
}

TEST_F(CaptureTest, ResizingScalesTheWholeSource) {
    auto source = CaptureScreenHelper::CaptureScreen(camera, Render::Rect{0, 0, 128, 64});
    auto small = CaptureScreenHelper::ResizeTex2d(source, {8.9f, 4.2f});
    ASSERT_EQ(small->width(), 8);
    ASSERT_EQ(small->height(), 4);
    // The size is cut to 8 by 4, so each column covers 128 / 8 = 16 source columns. Column 1
    // stands for 16 to 31, all red, and column 6 for 96 to 111, all blue.
    EXPECT_EQ(small->GetPixel32(1, 2), (Engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(small->GetPixel32(6, 1), (Engine::Color32{0, 0, 255, 255}));
}

TEST_F(CaptureTest, EncodingsDecodeBackToTheCapturedPixels) {
    auto texture = CaptureScreenHelper::CaptureScreen(camera, Render::Rect{32, 16, 64, 32});
    const auto png = CaptureScreenHelper::EncodeTexture2Bytes(texture, true);
    ASSERT_FALSE(png.empty());
    Image::Image decoded;
    std::string error;
    ASSERT_TRUE(Image::DecodePng({reinterpret_cast<const char*>(png.data()), png.size()}, decoded, error)) << error;
    // PNG is lossless, so the pixels must match exactly, row order included.
    EXPECT_EQ(decoded.rgba, texture->pixels());
    EXPECT_EQ(Base64::Decode(CaptureScreenHelper::EncodeTexture2String(texture, true)), png);

    const auto jpg = CaptureScreenHelper::EncodeTexture2Bytes(texture, false);
    ASSERT_TRUE(Image::DecodeJpeg({reinterpret_cast<const char*>(jpg.data()), jpg.size()}, decoded, error)) << error;
    // JPEG is lossy, hence the tolerance of 8. The rectangle starts at 32, so the colours meet at
    // column 64 - 32 = 32, and both samples lie 24 columns away from that edge, where it cannot
    // smear them.
    EXPECT_TRUE(PixelNear(decoded, 8, 16, kRed, 8));
    EXPECT_TRUE(PixelNear(decoded, 56, 16, kBlue, 8));
    EXPECT_EQ(Base64::Decode(CaptureScreenHelper::EncodeTexture2String(texture, false)), jpg);

    EXPECT_TRUE(CaptureScreenHelper::EncodeTexture2Bytes(nullptr, true).empty());
    EXPECT_EQ(CaptureScreenHelper::EncodeTexture2String(nullptr, false), "");
    auto mat = CaptureScreenHelper::Linear2GammaMat();
    // Both calls must return the same material: it is shared, so a change made by one user is seen
    // by the others.
    EXPECT_EQ(mat, CaptureScreenHelper::Linear2GammaMat());
    EXPECT_EQ(mat->shaderName(), "Hidden/Linear2Gamma");
}

TEST_F(CaptureTest, TheFinalFrameCopyHoldsTheLastCamerasImageWhileItMayRun) {
    auto feature = std::make_shared<CaptureFinalScreenPassFeature>();
    Render::RenderPipeline::AddFeature(feature);
    ASSERT_TRUE(feature->pass());
    EXPECT_EQ(feature->pass()->renderPassEvent, Render::RenderPassEvent::AfterRenderingTransparents);
    EXPECT_EQ(feature->pass()->profilerTag(), "CaptureFinalScreenPassFeature");
    // The target is static and may still be set from earlier work, so it is cleared to get the
    // case with nothing to copy into.
    CaptureFinalScreenRenderPass::TargetRT.reset();
    camera->Render();  // nothing to copy into: nothing happens

    auto second = Engine::GameObject::Create("Second")->AddComponent<Render::Camera>();
    second->gameObject()->transform().set_position({0, 0, -5});
    second->clearFlags = Render::CameraClearFlags::SolidColor;
    second->backgroundColor = {0, 1, 0, 1};
    // With nothing drawn, this camera's image is plain green, a colour that the first camera never
    // produces.
    second->cullingMask = 0;
    // The greater depth makes this camera render after the first, so its copy is the one that
    // remains.
    second->depth = 1;
    second->targetTexture = std::make_shared<Render::RenderTexture>(16, 16, 24);
    auto copy = std::make_shared<Render::RenderTexture>(8, 8, 0);
    CaptureFinalScreenRenderPass::TargetRT = copy;
    Render::RenderLoop::RenderAllCameras();
    EXPECT_TRUE(PixelNear(copy->ReadPixels(), 4, 4, {0, 255, 0, 255}));  // the later camera's image

    // The camera still renders red and blue, but the copy has to keep its green. The switch is
    // static too, so it is turned on again straight after.
    CaptureFinalScreenRenderPass::CanExecute = false;
    camera->Render();
    EXPECT_TRUE(PixelNear(copy->ReadPixels(), 4, 4, {0, 255, 0, 255}));
    CaptureFinalScreenRenderPass::CanExecute = true;
    camera->Render();
    EXPECT_TRUE(PixelNear(copy->ReadPixels(), 0, 4, kRed));  // scaled from the 32 x 32 target
    EXPECT_TRUE(PixelNear(copy->ReadPixels(), 7, 4, kBlue));
    CaptureFinalScreenRenderPass::TargetRT.reset();
}

// The parameter picks the copy path: true for a device with basic texture copies, false for one
// with none. Bool() below runs the test with both.
class OverlayTest : public CaptureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OverlayTest, TheOverlayIsLaidOverAFourSampleFrameOnEitherCopyPath) {
    // Setting the reported support by hand lets both paths run whatever the machine can really do.
    Render::SystemInfo::copyTextureSupport =
        GetParam() ? Render::CopyTextureSupport::Basic : Render::CopyTextureSupport::None;
    auto go = Engine::GameObject::Create("Recorder");
    auto capture = go->AddComponent<OverlayCameraCapture>();
    int reports = 0;
    capture->OnOverlayBlit = [&](const std::shared_ptr<Render::RenderTexture>&) { ++reports; };
    auto frame = std::make_shared<Render::RenderTexture>(32, 32, 24);
    frame->set_antiAliasing(4);
    camera->targetTexture = frame;
    camera->Render();
    capture->OverlayBlit(frame);  // no overlay yet: unchanged, reported
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(PixelNear(frame->ReadPixels(), 4, 16, kRed));

    auto overlay = Engine::Texture2D::Create(2, 2);
    // Stretched over the 32-pixel frame, the left overlay column covers columns 0 to 15 and the
    // right one 16 to 31, the same split as red and blue.
    for (int y = 0; y < 2; ++y) {
        overlay->SetPixel32(0, y, {0, 255, 0, 255});  // left column opaque green
        overlay->SetPixel32(1, y, {0, 0, 0, 0});      // right column clear
    }
    // Point sampling keeps the two columns apart; a linear filter would blend green into the clear
    // half.
    overlay->filterMode = Engine::FilterMode::Point;
    overlay->Apply();
    capture->SetOverlayTexture(overlay);
    ASSERT_TRUE(capture->material);
    // The property name is matched as a string, so its spelling here has to stay the same as in
    // the component.
    EXPECT_EQ(capture->material->GetTexture("_AddtiveTex"), overlay);
    camera->Render();
    capture->OverlayBlit(frame);
    EXPECT_EQ(reports, 2);
    const auto image = frame->ReadPixels();
    // Opaque green replaces the red, while an alpha of 0 lets the blue show through.
    EXPECT_TRUE(PixelNear(image, 4, 16, {0, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(image, 28, 16, kBlue));
    capture->OverlayBlit(nullptr);  // a missing frame: still reported
    EXPECT_EQ(reports, 3);
    // The pointer keeps the C++ object readable after the component is destroyed; IsAlive then
    // tells whether the engine's side of it has ended.
    auto material = capture->material;
    Engine::Engine::Current().DestroyImmediate(go);
    EXPECT_FALSE(material->IsAlive());
    // The callback refers to a local variable of this test, so a component that kept it could
    // later call into a dead stack frame.
    EXPECT_FALSE(capture->OnOverlayBlit);
}

INSTANTIATE_TEST_SUITE_P(CopyPaths, OverlayTest, ::testing::Bool());

// SetOverlayTexture was never called, so the tear-down has to manage without its work. There is no
// expectation: ending without a crash or an exception is the result.
TEST_F(CaptureTest, DestroyingARecorderWithoutAnOverlayDoesNotFail) {
    auto go = Engine::GameObject::Create("Recorder");
    go->AddComponent<OverlayCameraCapture>();
    Engine::Engine::Current().DestroyImmediate(go);
}

TEST_F(CaptureTest, AMovieCaptureWritesYuv4mpeg2FramesTopRowFirst) {
    // The process id keeps test runs in parallel from writing the same file.
    const auto path = std::filesystem::temp_directory_path() / ("tamsel-capture-" + std::to_string(getpid()) + ".y4m");
    auto go = Engine::GameObject::Create("Recorder");
    auto capture = go->AddComponent<OverlayCameraCapture>();
    capture->camera = camera;
    capture->width = 4;
    capture->height = 2;
    capture->filePath = path.string();
    std::vector<int> seen;
    capture->OnOverlayBlit = [&](const std::shared_ptr<Render::RenderTexture>& rt) { seen.push_back(rt->width()); };
    ASSERT_TRUE(capture->StartCapture());
    // Each engine step adds one frame to the movie, and the callback runs once for each, with the
    // 4-pixel-wide target.
    engine.Step(1.0f / 30.0f);
    engine.Step(1.0f / 30.0f);
    capture->StopCapture();
    EXPECT_EQ(capture->framesWritten(), 2);
    EXPECT_EQ(seen, (std::vector<int>{4, 4}));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string header = "YUV4MPEG2 W4 H2 F30:1 Ip A1:1 C420jpeg\n";
    // A frame takes 6 bytes for its marker, 4 x 2 = 8 for luma, and 2 each for Cb and Cr, since
    // 4:2:0 halves both directions to 2 x 1. That makes 18 bytes, twice.
    ASSERT_EQ(bytes.size(), header.size() + 2 * (6 + 8 + 2 + 2));
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    const std::string frame = bytes.substr(header.size(), 6 + 12);
    EXPECT_EQ(frame.substr(0, 6), "FRAME\n");
    // Left half red (Y 76), right half blue (Y 29), full-range BT.601.
    EXPECT_EQ(static_cast<uint8_t>(frame[6]), 76);
    // Luma starts at byte 6, so byte 9 is the last pixel of the first row, in the blue half.
    EXPECT_EQ(static_cast<uint8_t>(frame[9]), 29);
    // The Cb plane starts at 6 + 8 = 14, and Cr follows two bytes later at 16. For red, Cb is 128
    // - 0.1687 x 255, about 85, and Cr comes to 255.5, which is held at 255.
    EXPECT_EQ(static_cast<uint8_t>(frame[14]), 85);   // Cb of red
    EXPECT_EQ(static_cast<uint8_t>(frame[16]), 255);  // Cr of red
    std::filesystem::remove(path);

    // The console is captured only from here on, so the single line counted belongs to the failed
    // start.
    ConsoleLines console;
    capture->filePath = "/nonexistent-dir/x.y4m";
    EXPECT_FALSE(capture->StartCapture());
    EXPECT_EQ(console.lines.size(), 1u);
}

}  // namespace
}  // namespace Tamsel::Testing
