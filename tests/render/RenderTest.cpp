// Pixels of real frames on the software rasteriser, against answers worked out by hand or by
// the CPU skinning.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/catalog/DataAsset.h"
#include "platform/engine/LayerMask.h"
#include "platform/mesh/Texture2D.h"
#include "platform/model/ModelAsset.h"
#include "platform/render/RenderLoop.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "tests/render/RenderFixture.h"
#include "tests/spatial/ArmModel.h"
#include "tests/support/ConsoleLines.h"

namespace Tamsel::Testing {
namespace {

using ::testing::HasSubstr;

// Builds small scenes from quads, skinned meshes and lights, has the fixture's camera draw them
// into a render texture, and compares single pixels with colours worked out beforehand. Scene,
// camera and target are shared through the fixture, so a test changes them first and then draws; a
// later draw shows what changed in between. The fixture's image is 32 pixels wide and shows world
// -1 to 1, so one unit is 16 pixels and row 0 is the bottom. Colours are set in sRGB but lit and
// blended in linear light, which is why the expected bytes go through ToLinear and ToSrgbByte.
TEST_F(RenderFixture, ClearColourFillsTheTargetInSrgb) {
    // The bytes follow straight from these numbers: 0.5 * 255 = 127.5 gives 128 and 0.25 * 255 =
    // 63.75 gives 64. A clear that took the values as linear light would come out much brighter.
    camera->backgroundColor = {0.5f, 0.25f, 1.0f, 1.0f};
    const auto image = Draw();
    ASSERT_EQ(image.width, 32);
    for (int y : {0, 15, 31}) {
        for (int x : {0, 16, 31}) EXPECT_TRUE(PixelNear(image, x, y, {128, 64, 255, 255}, 1));
    }
    // Clearing is not counted as a draw call, so an empty scene gives 0.
    EXPECT_EQ(camera->lastDrawCalls(), 0);
}

TEST_F(RenderFixture, LitTexturedQuadShowsItsTextureByTheLightsAngle) {
    auto texture = Engine::Texture2D::Create(2, 2);
    // Two texels across 32 pixels make each texel 16 pixels wide. Point filtering keeps the
    // quarters flat, so the samples at 8 and 24 meet pure texel colours with no blend from a
    // neighbour.
    texture->filterMode = Engine::FilterMode::Point;
    texture->SetPixel32(0, 0, {255, 0, 0, 255});  // bottom left
    texture->SetPixel32(1, 0, {0, 255, 0, 255});  // bottom right
    texture->SetPixel32(0, 1, {0, 0, 255, 255});  // top left
    texture->SetPixel32(1, 1, {255, 255, 255, 255});
    texture->Apply();
    auto material = MaterialOf("Lit", {1, 1, 1, 1});
    material->set_mainTexture(texture);
    Quad(material, {0, 0, 0});
    auto sun = Engine::GameObject::Create("Sun");
    auto light = sun->AddComponent<Render::Light>();  // shines along +z, straight at the quad
    auto image = Draw();
    EXPECT_EQ(camera->lastDrawCalls(), 1);
    EXPECT_TRUE(PixelNear(image, 8, 8, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(image, 24, 8, {0, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(image, 8, 24, {0, 0, 255, 255}));
    EXPECT_TRUE(PixelNear(image, 24, 24, {255, 255, 255, 255}));

    // Turned 60 degrees away, half the light reaches it (in linear light); ambient adds on.
    sun->transform().set_rotation(Engine::Euler(0, 60, 0));
    // Set after the first draw, so the pure texel colours above are checked without any ambient
    // share.
    Render::RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    image = Draw();
    // The cosine of 60 degrees is 0.5 and sRGB 0.2 is about 0.033 linear; the sum 0.533 goes back
    // to sRGB as about 193. Adding the two shares as sRGB values would give about 238 instead. The
    // sampled texel is white, so the pixel shows the light alone.
    const int expected = ToSrgbByte(0.5f + ToLinear(0.2f));
    EXPECT_TRUE(PixelNear(image, 24, 24, {expected, expected, expected, 255}));
    light->intensity = 0;
    image = Draw();
    EXPECT_TRUE(PixelNear(image, 24, 24, {51, 51, 51, 255}));  // ambient alone: sRGB 0.2
}

// Creation order is chosen to be the wrong drawing order on both halves, so a renderer that
// painted quads as it found them, without depth or sorting, would fail.
TEST_F(RenderFixture, OpaqueQueuesDrawNearestFirstAndTransparentOnesBackToFrontAfterThem) {
    auto red = MaterialOf("Unlit", {1, 0, 0, 1});
    auto blue = MaterialOf("Unlit", {0, 0, 1, 1});
    auto glassGreen = MaterialOf("Unlit/Transparent", {0, 1, 0, 0.5f});
    auto glassBlue = MaterialOf("Unlit/Transparent", {0, 0, 1, 0.5f});
    // Left half: an opaque red quad near, a blue one behind it; right half: two panes of glass
    // in front of a red quad, found in the order near pane, far pane, wall.
    Quad(red, {-0.5f, 0, 1}, 0.5f);
    // Made after the red quad it stands behind: painted last without a depth test, it would turn
    // the left half blue.
    Quad(blue, {-0.5f, 0, 2}, 0.5f);
    Quad(glassBlue, {0.5f, 0, -1}, 0.5f);
    Quad(glassGreen, {0.5f, 0, 0}, 0.5f);
    Quad(red, {0.5f, 0, 1}, 0.5f);
    const auto image = Draw();
    // The count includes the blue quad that ends up hidden, and the two quads sharing the red
    // material count separately.
    EXPECT_EQ(camera->lastDrawCalls(), 5);
    EXPECT_TRUE(PixelNear(image, 8, 16, {255, 0, 0, 255}));
    // Wall, then the far green pane, then the near blue one, blended in linear light.
    const float r = 0.25f, g = 0.5f * 0.5f, b = 0.5f;
    // Red (1, 0, 0) under half green is (0.5, 0.5, 0), and that under half blue is (0.25, 0.25,
    // 0.5), or about 137, 137, 188 in bytes. The panes in the other order would swap green and
    // blue. The wider tolerance leaves room for rounding at each of the two blends.
    EXPECT_TRUE(PixelNear(image, 24, 16, {ToSrgbByte(r), ToSrgbByte(g), ToSrgbByte(b), -1}, 3));
}

TEST_F(RenderFixture, TheBentArmsOutlineMatchesTheCpuSkinning) {
    std::string error;
    auto model = Model::ModelAsset::LoadGlb("Arm", ArmGlb(), error);
    ASSERT_TRUE(model) << error;
    auto arm = model->Instantiate();
    auto renderer = arm->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    renderer->SetBlendShapeWeight(0, 0);
    renderer->set_sharedMaterial(MaterialOf("Unlit", {1, 1, 1, 1}));
    auto lower = arm->transform().Find("Armature/Upper/Lower");
    lower->transform().set_localRotation(Engine::Euler(0, 0, 90));  // the forearm points to -x
    // Look at the arm (x from -3.2 to -1.8, y from 0 to 1.1) from its front (+z, as models
    // face), 64 pixels high; the camera's right is then world -x.
    camera->gameObject()->transform().SetPositionAndRotation({-2.5f, 0.6f, 5}, Engine::Euler(0, 180, 0));
    // Half the view's height, so 1.6 units span 64 pixels and one pixel is 0.025 units.
    camera->orthographicSize = 0.8f;
    // The fixture's target is replaced as well as the camera's, so that both name the same texture
    // from here on.
    target = std::make_shared<Render::RenderTexture>(64, 64, 24);
    camera->targetTexture = target;
    const auto image = Draw();
    EXPECT_EQ(camera->lastDrawCalls(), 1);

    std::vector<glm::vec3> positions, normals;
    renderer->SkinnedWorld(positions, normals);
    // The bounds start inside out, so the first vertex sets both of them.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& p : positions) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    // Pixels covered by the drawing, as world x and y of their centres.
    const float pixel = 1.6f / 64;
    // If nothing is drawn these stay at their huge start values and the comparisons below fail, so
    // an empty picture cannot pass.
    glm::vec2 drawnLo(1e9f), drawnHi(-1e9f);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The arm is unlit white, so the red channel alone tells covered pixels from the
            // background.
            if (image.PixelAt(x, y)[0] < 128) continue;
            // World x falls as the column rises, because the camera looks back along -z: column 0
            // is centred at -1.7125 and column 63 at -3.2875. World y rises with the row, from
            // -0.1875 at row 0.
            const glm::vec2 centre(-2.5f + 0.8f - (x + 0.5f) * pixel, 0.6f - 0.8f + (y + 0.5f) * pixel);
            drawnLo = glm::min(drawnLo, centre);
            drawnHi = glm::max(drawnHi, centre);
        }
    }
    // The centre of an outermost covered pixel can lie half a pixel inside the true edge; one more
    // pixel allows for corners too thin to cover a centre. Together that is 0.0375 units.
    EXPECT_NEAR(drawnLo.x, lo.x, pixel * 1.5f);
    EXPECT_NEAR(drawnHi.x, hi.x, pixel * 1.5f);
    EXPECT_NEAR(drawnLo.y, lo.y, pixel * 1.5f);
    EXPECT_NEAR(drawnHi.y, hi.y, pixel * 1.5f);
    // The checks above compare two skinnings, which could agree on a wrong pose. This one holds
    // the width against the pose itself, about 1.4 from -3.2 to -1.8.
    EXPECT_LT(hi.x - lo.x, 1.5f);  // bent: the forearm went sideways
}

TEST_F(RenderFixture, ScaledBonesLightTheirSurfacesAsTheCpuNormalsSay) {
    // One bone scaled (3, 1, 1) under a quad tilted 45 degrees: the normal by the inverse
    // transpose leans away from x, so the light from the side reaches it less.
    auto boneObject = Engine::GameObject::Create("Bone");
    boneObject->transform().set_localScale({3, 1, 1});
    auto mesh = QuadMesh(0.25f);
    std::vector<glm::vec3> tilted;
    // Taking z from x puts the quad in the plane z = x, with its right side farther from the
    // camera.
    for (const auto& v : mesh->vertices()) tilted.push_back({v.x, v.y, v.x});  // leans back to the right
    mesh->set_vertices(tilted);
    // Perpendicular to that plane and turned towards the camera. It is given by hand because the
    // vertices were moved after the mesh was made.
    const glm::vec3 n = glm::normalize(glm::vec3(1, 0, -1));
    mesh->set_normals({n, n, n, n});
    mesh->set_boneWeights(std::vector<Engine::BoneWeight>(4, Engine::BoneWeight{0, 0, 0, 0, 1, 0, 0, 0}));
    // With an identity bind pose the skinning matrix is just the bone's world matrix, here the
    // scale (3, 1, 1).
    mesh->set_bindposes({glm::mat4(1.0f)});
    auto holder = Engine::GameObject::Create("Skin");
    auto renderer = holder->AddComponent<Engine::SkinnedMeshRenderer>();
    renderer->set_sharedMesh(mesh);
    renderer->set_bones({boneObject->transform().shared()});
    renderer->set_sharedMaterial(MaterialOf("Lit", {1, 1, 1, 1}));
    auto sun = Engine::GameObject::Create("Sun");
    sun->transform().set_rotation(Engine::LookRotation({-1, 0, 1}));  // from the right, into the screen
    sun->AddComponent<Render::Light>();
    const auto image = Draw();
    std::vector<glm::vec3> positions, normals;
    renderer->SkinnedWorld(positions, normals);
    // The inverse transpose turns (1, 0, -1) into (1/3, 0, -1), about (0.316, 0, -0.949) at unit
    // length. Against the direction to the light that gives about 0.894, or byte 243. The clamp
    // matches a surface turned away from the light receiving none.
    const float lit = std::max(glm::dot(normals[0], -sun->transform().forward()), 0.0f);
    const int expected = ToSrgbByte(lit);
    EXPECT_TRUE(PixelNear(image, 16, 16, {expected, expected, expected, 255}, 3));
    // Scaling by the plain matrix instead would keep the normal at 45 degrees: fully lit.
    EXPECT_LT(expected, 250);
}

TEST_F(RenderFixture, BlendShapeWeightMovesTheDrawnVertices) {
    auto mesh = QuadMesh(0.25f);
    std::vector<glm::vec3> right(4, glm::vec3(0.5f, 0, 0));
    mesh->AddBlendShapeFrame("Slide", 100, right);
    auto go = Engine::GameObject::Create("Shape");
    auto renderer = go->AddComponent<Engine::SkinnedMeshRenderer>();
    renderer->set_sharedMesh(mesh);
    // No bones or bone weights are set, so the blend shape is the one thing that can move the
    // vertices.
    renderer->set_sharedMaterial(MaterialOf("Unlit", {1, 1, 1, 1}));
    auto image = Draw();
    EXPECT_TRUE(PixelNear(image, 16, 16, {255, 255, 255, 255}));
    EXPECT_TRUE(PixelNear(image, 23, 16, {0, 0, 0, 255}));
    // The frame at weight 100 moves the vertices by 0.5, so weight 50 moves them by 0.25, which is
    // 4 pixels. The quad covers columns 12 to 19 before and 16 to 23 after, so column 23 turns
    // from black to white.
    renderer->SetBlendShapeWeight(0, 50);  // a quarter to the right
    image = Draw();
    EXPECT_TRUE(PixelNear(image, 23, 16, {255, 255, 255, 255}));
    EXPECT_TRUE(PixelNear(image, 10, 16, {0, 0, 0, 255}));
}

TEST_F(RenderFixture, AShaderThatDoesNotCompileLogsTheDriversTextAndDrawsTheErrorColour) {
    ConsoleLines console;
    // The vertex stage is valid and the fragment stage uses an undeclared name, so the log line
    // must blame the fragment stage and carry the compiler's mention of that name.
    Render::ShaderSource broken{"Test/Broken", "#version 450 core\nvoid main() { gl_Position = vec4(0); }\n",
                                "#version 450 core\nout vec4 o; void main() { o = undefined_thing; }\n"};
    Render::Shader::Register(broken);
    Quad(MaterialOf("Test/Broken", {1, 1, 1, 1}), {0, 0, 0});
    auto image = Draw();
    EXPECT_TRUE(PixelNear(image, 16, 16, {255, 0, 255, 255}));
    Draw();  // the failure is logged once
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_THAT(console.lines[0], HasSubstr("error: Shader Test/Broken does not compile: fragment: "));
    EXPECT_THAT(console.lines[0], HasSubstr("undefined_thing"));
    // A shader that failed to compile can still be found by name; it is marked unsupported rather
    // than removed.
    EXPECT_FALSE(Render::Shader::Find("Test/Broken")->isSupported());
    // An unknown shader name draws in the error colour too.
    auto material = MaterialOf("No/Such/Shader", {1, 1, 1, 1});
    Quad(material, {0, 0, -1}, 0.5f);
    image = Draw();
    EXPECT_TRUE(PixelNear(image, 16, 16, {255, 0, 255, 255}));
}

TEST_F(RenderFixture, ReadingARectangleGivesItsPixelsBottomRowFirst) {
    Quad(MaterialOf("Unlit", {0, 1, 0, 1}), {-0.5f, -0.5f, 0}, 0.5f);  // the lower left quarter
    // Renders without reading back, because the reads of part of the target are what is tested
    // here.
    camera->Render();
    auto corner = target->ReadPixels({0, 0, 16, 8});
    ASSERT_EQ(corner.width, 16);
    ASSERT_EQ(corner.height, 8);
    EXPECT_TRUE(PixelNear(corner, 0, 0, {0, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(corner, 15, 7, {0, 255, 0, 255}));
    // Pixel (x, y) of the result is (x + 8, y + 12) of the target, so (0, 7) is row 19, above the
    // green, and (15, 0) is column 23, to the right of it.
    auto edge = target->ReadPixels({8, 12, 16, 8});  // rows 12 to 19: green below 16, black above
    EXPECT_TRUE(PixelNear(edge, 0, 0, {0, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(edge, 0, 7, {0, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(edge, 15, 0, {0, 0, 0, 255}));
    // Columns 28 to 37 are asked for and the target ends at 31, so the rectangle is cut to 4
    // columns instead of failing.
    auto clipped = target->ReadPixels({28, 28, 10, 10});
    EXPECT_EQ(clipped.width, 4);
    auto texture = target->ToTexture2D({0, 0, 4, 4});
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetPixel32(0, 0), (Engine::Color32{0, 255, 0, 255}));
}

TEST_F(RenderFixture, TheSameFrameTwiceGivesTheSamePixels) {
    std::string error;
    auto model = Model::ModelAsset::LoadGlb("Arm", ArmGlb(), error);
    model->Instantiate();
    Quad(MaterialOf("Unlit/Transparent", {0, 0, 1, 0.5f}), {0, 0, -1}, 0.6f);
    Engine::GameObject::Create("Sun")->AddComponent<Render::Light>();
    camera->orthographicSize = 2;
    const auto first = Draw();
    const auto second = Draw();
    // Compared byte for byte with no tolerance, over a scene that mixes a skinned model, a light
    // and a blended quad.
    EXPECT_EQ(first.rgba, second.rgba);
}

TEST_F(RenderFixture, MultisampledAndHalfFloatTargetsResolveOnRead) {
    auto msaa = std::make_shared<Render::RenderTexture>(32, 32, 24);
    msaa->set_antiAliasing(4);
    camera->targetTexture = msaa;
    auto quad = Quad(MaterialOf("Unlit", {1, 1, 1, 1}), {0, 0, 0}, 0.5f);
    // Unturned, the quad's edges at -0.5 and 0.5 would fall exactly between pixel columns 7 and 8
    // and columns 23 and 24, and no pixel would be partly covered.
    quad->transform().set_rotation(Engine::Euler(0, 0, 30));  // slanted edges blend
    camera->Render();
    const auto image = msaa->ReadPixels();
    EXPECT_TRUE(PixelNear(image, 16, 16, {255, 255, 255, 255}));
    int partial = 0;
    // Steps through the red bytes and counts those neither near black nor near white, which on a
    // white quad over black come from resolved edge samples.
    for (size_t i = 0; i < image.rgba.size(); i += 4) partial += image.rgba[i] > 10 && image.rgba[i] < 245;
    EXPECT_GT(partial, 0);

    auto hdr = std::make_shared<Render::RenderTexture>(8, 8, 0, Render::RenderTextureFormat::ARGBHalf);
    camera->targetTexture = hdr;
    camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    // With the quad off, the target holds the clear colour alone.
    quad->SetActive(false);
    camera->Render();
    // A linear target holds the linear value: sRGB 0.5 is 0.214 in linear light.
    EXPECT_TRUE(PixelNear(hdr->ReadPixels(), 4, 4, {55, 55, 55, 255}, 2));
}

TEST_F(RenderFixture, SizesBelowOneOrPastTheDeviceAreRefusedWithALine) {
    ConsoleLines console;
    Render::RenderTexture empty(0, 4);
    EXPECT_FALSE(empty.Create());
    // The limit is asked of the device, so the size is one too large wherever the test runs.
    Render::RenderTexture huge(Render::RenderDevice::Instance().maxSize() + 1, 4);
    EXPECT_FALSE(huge.Create());
    EXPECT_FALSE(huge.Create());  // once
    EXPECT_TRUE(huge.ReadPixels().empty());
    // One line for each refused texture: neither the second Create nor the read of the texture
    // that was never made adds another.
    ASSERT_EQ(console.lines.size(), 2u);
    EXPECT_THAT(console.lines[0], HasSubstr("RenderTexture: size 0 x 4 is outside 1 to"));
    const int width = Render::Screen::width();
    Render::Screen::SetResolution(0, 100);
    EXPECT_EQ(Render::Screen::width(), width);
    EXPECT_THAT(console.lines.back(), HasSubstr("Screen: size 0 x 100 is outside"));
}

TEST_F(RenderFixture, TheCullingMaskLeavesOutObjectsOnOtherLayers) {
    auto quad = Quad(MaterialOf("Unlit", {1, 1, 1, 1}), {0, 0, 0});
    quad->set_layer(Engine::LayerMask::NameToLayer("UI"));
    // The complement keeps the other layers and drops "UI" alone; the mask below does the reverse,
    // so both directions of the test are covered.
    camera->cullingMask = ~Engine::LayerMask::GetMask({"UI"});
    EXPECT_TRUE(PixelNear(Draw(), 16, 16, {0, 0, 0, 255}));
    EXPECT_EQ(camera->lastDrawCalls(), 0);
    camera->cullingMask = Engine::LayerMask::GetMask({"UI"});
    EXPECT_TRUE(PixelNear(Draw(), 16, 16, {255, 255, 255, 255}));
}

TEST_F(RenderFixture, CamerasDrawInTheRenderStepAndTheMainCameraIsFoundByTag) {
    camera->gameObject()->set_tag("MainCamera");
    EXPECT_EQ(Render::Camera::main(), camera);
    Quad(MaterialOf("Unlit", {1, 1, 0, 1}), {0, 0, 0});
    // The engine's own step draws here, not the fixture's Draw, so this covers the render loop
    // finding the camera.
    engine.Step(1.0f / 30);
    EXPECT_EQ(Render::RenderLoop::lastDrawCalls(), 1);
    EXPECT_TRUE(PixelNear(target->ReadPixels(), 5, 5, {255, 255, 0, 255}));
    camera->set_enabled(false);
    EXPECT_EQ(Render::Camera::main(), nullptr);
    engine.Step(1.0f / 30);
    // The count belongs to the latest step: it falls back to 0 when no enabled camera is left.
    EXPECT_EQ(Render::RenderLoop::lastDrawCalls(), 0);
}

TEST_F(RenderFixture, ShaderAssetsFromContentAndTheWarmUp) {
    ConsoleLines console;
    Render::Shader::WarmupAllShaders();
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(console.lines.empty()) << console.lines.front();
    std::string error;
    // In the raw string each \n stays two characters, which the JSON reader turns into the line
    // break that must follow the #version line. The cast gives null both for a failed read and for
    // an asset of another class.
    auto asset = std::dynamic_pointer_cast<Render::ShaderAsset>(Catalog::ReadDataAsset("Assets/Shaders/Tint.asset", R"({
        "class": "ShaderAsset", "fields": {"shaderName": "Custom/Tint", "queue": 2100, "cull": "Off",
        "vertex": "#version 450 core\nlayout(location = 0) in vec3 a_position; uniform mat4 u_ObjectToWorld; uniform mat4 u_WorldToView; uniform mat4 u_Projection;\nvoid main() { gl_Position = u_Projection * u_WorldToView * u_ObjectToWorld * vec4(a_position, 1.0); }",
        "fragment": "#version 450 core\nuniform vec4 _Tint; uniform float _Gain; out vec4 o;\nvoid main() { o = vec4(_Tint.rgb * _Gain, 1.0); }",
        "colors": {"_Tint": [1, 0, 0, 1]}, "floats": {"_Gain": 1}}})",
                                                                                       error));
    ASSERT_TRUE(asset) << error;
    asset->Register();
    auto shader = Render::Shader::Find("Custom/Tint");
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->renderQueue(), 2100);
    auto material = std::make_shared<Engine::Material>("tint", "Custom/Tint");
    Quad(material, {0, 0, 0});
    EXPECT_TRUE(PixelNear(Draw(), 16, 16, {255, 0, 0, 255}));  // the shader's defaults
    material->SetColor("_Tint", {0, 1, 0, 1});
    // The material sets _Tint but not _Gain, so the global replaces the shader's default of 1.
    // Half of full green in linear light is byte 188.
    Render::Shader::SetGlobalFloat("_Gain", 0.5f);
    EXPECT_TRUE(PixelNear(Draw(), 16, 16, {0, ToSrgbByte(0.5f), 0, 255}));  // a global fills in
    EXPECT_TRUE(console.lines.empty());
    // A bad asset reports through the error string and a null result; the console was checked just
    // before.
    EXPECT_FALSE(Catalog::ReadDataAsset("Assets/Shaders/Bad.asset",
                                        R"({"class": "ShaderAsset", "fields": {"blend": "Sometimes"}})", error));
    EXPECT_THAT(error, HasSubstr("field ShaderAsset.blend: unknown value \"Sometimes\""));
}

}  // namespace
}  // namespace Tamsel::Testing
