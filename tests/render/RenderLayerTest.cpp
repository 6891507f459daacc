// The render layer's pools, copies, pixel reads, pipeline passes, sort keys, fog and
// lightmaps, checked on real frames of the software rasteriser.
#include <png.h>

#include <gtest/gtest.h>

#include "platform/mesh/SortingLayer.h"
#include "platform/mesh/Texture2D.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/RenderState.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/ConsoleLines.h"

namespace Tamsel::Testing {
namespace {

class RenderLayerTest : public RenderFixture {
protected:
    // These settings are static and outlive the fixture, so whatever a test changes would leak
    // into the next one: fog left on, copies still refused, or the layer "Front" already present.
    void TearDown() override {
        Render::RenderSettings::Reset();
        Render::RenderPipeline::ClearFeatures();
        Render::LightmapSettings::lightmaps.clear();
        Render::RenderTexture::set_active(nullptr);
        Render::SystemInfo::copyTextureSupport = Render::CopyTextureSupport::Basic;
        Engine::SortingLayer::Reset();
    }
};

TEST_F(RenderLayerTest, TemporaryTargetsAreReusedOnAMatchingDescriptorAndCounted) {
    using Render::RenderTexture;
    // Emptying the pool first lets the free counts below be checked as absolute numbers, while
    // inUse and created are compared with the counts taken before.
    RenderTexture::ReleaseFreeTemporaries();
    const auto before = RenderTexture::temporaryCounts();
    auto a = RenderTexture::GetTemporary(16, 8, 24);
    EXPECT_EQ(RenderTexture::temporaryCounts().inUse, before.inUse + 1);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::temporaryCounts().free, 1);
    EXPECT_EQ(RenderTexture::GetTemporary(16, 8, 24), a);  // the same one again
    auto linear = RenderTexture::GetTemporary(16, 8, 24, Render::RenderTextureFormat::ARGB32, false);
    EXPECT_NE(linear, a);
    auto hdr = RenderTexture::GetTemporary(16, 8, 24, Render::RenderTextureFormat::ARGBHalf);
    auto rgb565 = RenderTexture::GetTemporary(16, 8, 16, Render::RenderTextureFormat::RGB565);
    EXPECT_FALSE(rgb565->sRGB());
    // 16 samples drop to what the device offers (at most 8).
    auto many = RenderTexture::GetTemporary(16, 8, 24, Render::RenderTextureFormat::ARGB32, true, 16);
    // The limit is the smaller of 8 and the device's own maximum, so on a device with 4 samples
    // the request for 16 may yield at most 4.
    EXPECT_LE(many->antiAliasing(), std::min(8, Render::RenderDevice::Instance().maxSamples()));
    EXPECT_GE(many->antiAliasing(), 1);
    // The five are a, linear, hdr, rgb565 and many. The second request that returned a came from
    // the pool and created nothing.
    EXPECT_EQ(RenderTexture::temporaryCounts().created, before.created + 5);
    for (const auto& t : {a, linear, hdr, rgb565, many}) RenderTexture::ReleaseTemporary(t);
    RenderTexture::ReleaseTemporary(a);  // twice: ignored
    // The repeated release of a neither puts it in the pool a second time, which would give 6, nor
    // lowers inUse again.
    EXPECT_EQ(RenderTexture::temporaryCounts().free, 5);
    EXPECT_EQ(RenderTexture::temporaryCounts().inUse, before.inUse);
}

TEST_F(RenderLayerTest, Rgb565TargetsDrawAndReadBackOpaque) {
    auto target565 = std::make_shared<Render::RenderTexture>(8, 8, 16, Render::RenderTextureFormat::RGB565, false);
    camera->targetTexture = target565;
    // The clear colour has alpha 0, but RGB565 stores no alpha, so the pixel must read back as 255
    // there.
    camera->backgroundColor = {1, 0, 0, 0};
    camera->Render();
    const auto image = target565->ReadPixels();
    ASSERT_EQ(image.width, 8);
    EXPECT_TRUE(PixelNear(image, 3, 3, {255, 0, 0, 255}));
}

TEST_F(RenderLayerTest, PixelsAreReadFromTheActiveTargetAndOutsideItReadAsTransparentBlack) {
    camera->backgroundColor = {0, 1, 0, 1};
    camera->Render();
    // ReadPixels takes its source from the active target and not from the camera, so this has to
    // be set before the read.
    Render::RenderTexture::set_active(target);
    auto texture = Engine::Texture2D::Create(8, 8);
    texture->SetPixel32(0, 0, {9, 9, 9, 9});
    const auto version = texture->version();
    // The rectangle starts at 28 in a target 32 wide and high, so only a 4 by 4 corner of it
    // exists: target pixels 28 to 31 land on texture pixels 0 to 3, and 4 to 7 fall outside.
    Render::ReadPixels(*texture, {28, 28, 8, 8}, 0, 0);
    EXPECT_EQ(texture->GetPixel32(0, 0), (Engine::Color32{0, 255, 0, 255}));
    EXPECT_EQ(texture->GetPixel32(3, 3), (Engine::Color32{0, 255, 0, 255}));
    EXPECT_EQ(texture->GetPixel32(4, 4), (Engine::Color32{0, 0, 0, 0}));  // past the target's corner
    // Row 0 is inside the target but column 7 asks for pixel 35, so leaving the target on one axis
    // alone is enough to read as transparent black.
    EXPECT_EQ(texture->GetPixel32(7, 0), (Engine::Color32{0, 0, 0, 0}));
    EXPECT_EQ(texture->version(), version);  // drawing sees it after Apply
    texture->Apply();
    EXPECT_GT(texture->version(), version);
}

TEST_F(RenderLayerTest, PngFilesAreUprightAndTheWhiteTextureRefusesDestruction) {
    auto texture = Engine::Texture2D::Create(2, 2);
    texture->SetPixel32(0, 0, {255, 0, 0, 255});  // bottom row red
    texture->SetPixel32(1, 0, {255, 0, 0, 255});
    texture->SetPixel32(0, 1, {0, 0, 255, 255});  // top row blue
    texture->SetPixel32(1, 1, {0, 0, 255, 255});
    std::string png, error;
    ASSERT_TRUE(texture->EncodeToPNG(png, error)) << error;
    png_image image{};
    // libpng's simplified reader needs a zeroed struct with the version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    // The format is chosen between the two calls: the first fills the struct from the file's
    // header, and both the buffer size and the second call depend on this value.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rows(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr));
    // A row is two pixels of four bytes. Index 2 is therefore the blue channel of the first pixel,
    // and index 8 the red channel of the first pixel in the second row.
    EXPECT_EQ(rows[2], 255);  // the file's first row is the top one: blue
    EXPECT_EQ(rows[8], 255);  // the second row: red

    ConsoleLines console;
    // The white texture is shared by everyone who asks for it, so destroying it is refused with
    // one error line and it stays alive.
    Render::DestroyAsset(Engine::Texture2D::whiteTexture());
    EXPECT_TRUE(Engine::Texture2D::whiteTexture()->IsAlive());
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0].rfind("error: ", 0), 0u) << console.lines[0];
    // An ordinary texture is destroyed by the same call. The local pointer still holds the object,
    // so IsAlive can be asked afterwards.
    Render::DestroyAsset(texture);
    EXPECT_FALSE(texture->IsAlive());
}

TEST_F(RenderLayerTest, BlitScalesAcrossFormatsAndCopiesFollowTheDevicesFlag) {
    camera->backgroundColor = {0.5f, 0.25f, 1, 1};
    camera->Render();
    auto small = std::make_shared<Render::RenderTexture>(4, 4, 0);
    auto hdr = std::make_shared<Render::RenderTexture>(8, 8, 0, Render::RenderTextureFormat::ARGBHalf);
    // Blit may change both size and format: 32 by 32 goes to 8 by 8 in half floats, then to 4 by
    // 4. The colour must survive both conversions, so 0.5 and 0.25 end as 128 and 64, give or take
    // 1.
    Render::Graphics::Blit(target, hdr);
    Render::Graphics::Blit(hdr, small);
    EXPECT_TRUE(PixelNear(small->ReadPixels(), 2, 2, {128, 64, 255, 255}, 1));

    auto same = std::make_shared<Render::RenderTexture>(32, 32, 0);
    EXPECT_TRUE(Render::Graphics::CopyTexture(target, same));
    EXPECT_EQ(same->ReadPixels().rgba, target->ReadPixels().rgba);  // bit for bit
    ConsoleLines console;
    // Unlike Blit, CopyTexture does not scale, so a 32 by 32 source and a 4 by 4 destination are
    // refused.
    EXPECT_FALSE(Render::Graphics::CopyTexture(target, small));  // sizes differ
    Render::SystemInfo::copyTextureSupport = Render::CopyTextureSupport::None;
    // This pair was copied successfully above, so the device flag is the only reason for the
    // refusal. Each of the two refusals writes one line.
    EXPECT_FALSE(Render::Graphics::CopyTexture(target, same));
    EXPECT_EQ(console.lines.size(), 2u);
}

TEST_F(RenderLayerTest, FogFadesASurfaceByItsViewDepthAsEachModesFormulaSays) {
    Quad(MaterialOf("Unlit", {1, 1, 1, 1}), {0, 0, 0});  // 5 in front of the camera
    Render::RenderSettings::fog = true;
    Render::RenderSettings::fogColor = {0, 0, 0, 1};
    Render::RenderSettings::fogStartDistance = 0;
    Render::RenderSettings::fogEndDistance = 8;
    Render::RenderSettings::fogDensity = 0.1f;
    struct Case {
        Render::FogMode mode;
        float share;  // of the surface's own colour, in linear light
    };
    // At depth 5 the linear share is 3/8, or 0.375. With density 0.1 the product is 0.5, so the
    // exponential share is about 0.607 and the squared one, from 0.25, about 0.779.
    const Case cases[] = {
        {Render::FogMode::Linear, (8.0f - 5.0f) / 8.0f},
        {Render::FogMode::Exponential, std::exp(-0.5f)},
        {Render::FogMode::ExponentialSquared, std::exp(-0.25f)},
    };
    for (const auto& c : cases) {
        Render::RenderSettings::fogMode = c.mode;
        // The fog colour is black and the surface white, so the share is itself the remaining
        // linear light; it has to go through the sRGB curve before it can be compared with a
        // stored byte.
        const int v = ToSrgbByte(c.share);
        EXPECT_TRUE(PixelNear(Draw(), 16, 16, {v, v, v, 255}, 1)) << static_cast<int>(c.mode);
    }
    Render::RenderSettings::fog = false;
    EXPECT_TRUE(PixelNear(Draw(), 16, 16, {255, 255, 255, 255}, 0));
}

TEST_F(RenderLayerTest, TransparentDrawsRankBySortingLayerThenOrderThenQueueThenDepth) {
    const int front = Engine::SortingLayer::Add("Front");
    // Adding a name that exists returns the id it already has, so a layer can be registered
    // repeatedly without shifting the ranks.
    EXPECT_EQ(Engine::SortingLayer::Add("Front"), front);
    EXPECT_EQ(Engine::SortingLayer::NameToID("Front"), front);
    EXPECT_EQ(Engine::SortingLayer::GetLayerValueFromID(front), 1);
    // Both colours are fully opaque in a transparent shader, so whichever pane draws last hides
    // the other, and one pixel is enough to tell the order.
    auto green = MaterialOf("Unlit/Transparent", {0, 1, 0, 1});
    auto blue = MaterialOf("Unlit/Transparent", {0, 0, 1, 1});
    // The green pane is nearer and would draw last by depth; the blue one's layer wins.
    auto near = Quad(green, {0, 0, -1});
    auto far = Quad(blue, {0, 0, 1});
    far->GetComponent<Engine::MeshRenderer>()->set_sortingLayerName("Front");
    EXPECT_EQ(far->GetComponent<Engine::MeshRenderer>()->sortingLayerName(), "Front");
    EXPECT_TRUE(PixelNear(Draw(), 16, 16, {0, 0, 255, 255}));
    // Same layer: the order decides, before the queue.
    far->GetComponent<Engine::MeshRenderer>()->sortingLayerID = 0;
    // With layer, order and queue equal, depth decides: the blue pane at depth 6 draws first and
    // the green one at depth 4 covers it.
    EXPECT_TRUE(PixelNear(Draw(), 16, 16, {0, 255, 0, 255}));
    far->GetComponent<Engine::MeshRenderer>()->sortingOrder = 1;
    // The higher queue alone would draw green last; blue still wins because its sorting order of 1
    // is compared first.
    green->renderQueue = 3500;
    EXPECT_TRUE(PixelNear(Draw(), 16, 16, {0, 0, 255, 255}));
    far->GetComponent<Engine::MeshRenderer>()->sortingOrder = 0;  // then the queue
    EXPECT_TRUE(PixelNear(Draw(), 16, 16, {0, 255, 0, 255}));
}

TEST_F(RenderLayerTest, InvertedCullingDrawsTheOtherFace) {
    Quad(MaterialOf("Unlit", {1, 0, 0, 1}), {0, 0, 0});
    EXPECT_TRUE(PixelNear(Draw(), 16, 16, {255, 0, 0, 255}));
    Render::GL::invertCulling = true;
    const auto image = Draw();
    // Put back straight after the draw, since the flag is static and TearDown has no line of its
    // own for it.
    Render::GL::invertCulling = false;
    EXPECT_TRUE(PixelNear(image, 16, 16, {0, 0, 0, 255}));
}

// Copies the camera's colour into a texture of its own, as a feature of the pipeline does.
class CopyFeature : public Render::ScriptableRendererFeature {
public:
    // The source is filled in each time the pass is queued, the destination by the test, and runs
    // counts the executions so that the test can tell a skipped pass from a repeated one.
    struct Pass : Render::ScriptableRenderPass {
        std::shared_ptr<Render::RenderTexture> source, destination;
        int runs = 0;
        void Execute(Render::ScriptableRenderContext& context, Render::RenderingData& data) override {
            ASSERT_NE(data.cameraData.camera, nullptr);
            // The buffer is borrowed from a shared pool: it is filled, executed and only then
            // released, because after the release another caller may receive it.
            auto buffer = Render::CommandBufferPool::Get("copy");
            buffer->Blit(source, destination);
            context.ExecuteCommandBuffer(*buffer);
            Render::CommandBufferPool::Release(buffer);
            ++runs;
        }
    };
    void Create() override {
        pass = std::make_shared<Pass>();
        pass->renderPassEvent = Render::RenderPassEvent::AfterRenderingTransparents;
    }
    // Runs for each camera drawn and takes the colour target from that camera's renderer, so the
    // pass does not keep a source from an earlier draw.
    void AddRenderPasses(Render::ScriptableRenderer& renderer, Render::RenderingData&) override {
        pass->source = renderer.cameraColorTarget();
        renderer.EnqueuePass(pass);
    }
    std::shared_ptr<Pass> pass;
};

TEST_F(RenderLayerTest, PipelineFeaturesQueueAPassForEveryCameraDrawn) {
    auto feature = std::make_shared<CopyFeature>();
    Render::RenderPipeline::AddFeature(feature);
    // Adding the same feature again must not register it twice, or its pass would run twice per
    // camera.
    Render::RenderPipeline::AddFeature(feature);
    ASSERT_EQ(Render::RenderPipeline::features().size(), 1u);
    // The pass exists by now because adding the feature calls its Create; before that the pointer
    // is null.
    feature->pass->destination = std::make_shared<Render::RenderTexture>(8, 8, 0);
    camera->backgroundColor = {1, 1, 0, 1};
    Quad(MaterialOf("Unlit/Transparent", {0, 0, 1, 1}), {0, 0, 0}, 0.5f);
    camera->Render();
    EXPECT_EQ(feature->pass->runs, 1);
    const auto copy = feature->pass->destination->ReadPixels();
    // The half-size 0.5 quad covers the middle half of the view, pixels 2 to 5 of the 8 by 8 copy.
    // The corner shows the background, and (4, 4) shows the quad.
    EXPECT_TRUE(PixelNear(copy, 0, 0, {255, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(copy, 4, 4, {0, 0, 255, 255}));  // after the transparent draws
    EXPECT_GE(Render::CommandBufferPool::freeCount(), 1);
    // An inactive feature stays registered but queues nothing, so the count remains 1 after
    // another render.
    feature->isActive = false;
    camera->Render();
    EXPECT_EQ(feature->pass->runs, 1);
}

TEST_F(RenderLayerTest, ALightmapLightsARendererThroughItsSecondUvSet) {
    auto map = Engine::Texture2D::Create(2, 1);
    // Point filtering keeps the two texels apart; blending between them would give grey near the
    // middle of the map.
    map->filterMode = Engine::FilterMode::Point;
    map->SetPixel32(0, 0, {0, 0, 0, 255});
    map->SetPixel32(1, 0, {255, 255, 255, 255});
    map->Apply();
    Render::LightmapSettings::lightmaps = {{map, nullptr, nullptr}};
    auto go = Quad(MaterialOf("Lit", {1, 1, 1, 1}), {0, 0, 0});
    auto mesh = go->GetComponent<Engine::MeshFilter>()->sharedMesh;
    // At pixel 28 the second u is about 0.445, still on the black texel. The offset of 0.5 set
    // below moves it to about 0.945, on the white one.
    mesh->set_uv2({{0, 0}, {0, 0}, {0.5f, 0}, {0.5f, 0}});  // left edge 0, right edge 0.5
    auto renderer = go->GetComponent<Engine::MeshRenderer>();
    EXPECT_TRUE(PixelNear(Draw(), 28, 16, {0, 0, 0, 255}));  // no lightmap yet, no light
    renderer->lightmapIndex = 0;
    // The first two numbers scale the second UV set and the last two shift it.
    renderer->lightmapScaleOffset = {1, 1, 0.5f, 0};  // shifted onto the white texel
    EXPECT_TRUE(PixelNear(Draw(), 28, 16, {255, 255, 255, 255}));
    // The list holds one lightmap, so index 3 matches none. The quad goes black again, as it was
    // before an index was set, instead of keeping the old map.
    renderer->lightmapIndex = 3;  // outside the list: drawn without
    EXPECT_TRUE(PixelNear(Draw(), 28, 16, {0, 0, 0, 255}));
}

}  // namespace
}  // namespace Tamsel::Testing
