// The planar mirror's matrices, its reflection camera while rendering, the clip plane, size
// changes, disabling, two mirrors and restoring after a failed render; template lightmaps.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_access.hpp>

#include "platform/engine/Rotation.h"
#include "platform/engine/SceneLoaded.h"
#include "room/render/MirrorReflection.h"
#include "room/render/PrefabLightmapData.h"
#include "tests/room/render/RoomRenderFixture.h"
#include "tests/support/ConsoleLines.h"

namespace Tamsel::Testing {
namespace {

::testing::AssertionResult VecNear(const glm::vec4& got, const glm::vec4& want, float tolerance = 1e-5f) {
    // Each component is compared on its own with an absolute tolerance, and the first one that is
    // too far off ends the check and prints both vectors in full.
    for (int i = 0; i < 4; ++i) {
        if (std::abs(got[i] - want[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "(" << got.x << ", " << got.y << ", " << got.z << ", " << got.w << ") is not (" << want.x << ", "
                   << want.y << ", " << want.z << ", " << want.w << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Notes where each camera other than the main one stands while it draws.
class WhereCamerasDraw : public Render::ScriptableRendererFeature {
public:
    void Create() override {}
    // This runs while a camera is being set up to draw, the only time the mirror's changes can be
    // seen, because position, flag and winding are all put back before the step returns. The main
    // camera is left out by its tag, so an entry here stands for one reflection render.
    void AddRenderPasses(Render::ScriptableRenderer&, Render::RenderingData& data) override {
        auto* camera = data.cameraData.camera;
        if (!camera->gameObject()->CompareTag("MainCamera")) {
            positions.push_back(camera->gameObject()->transform().position());
            inside.push_back(MirrorReflection::s_InsideRendering);
            inverted.push_back(Render::GL::invertCulling);
        }
    }
    // The three lists grow together, so index i in each belongs to the same draw.
    std::vector<glm::vec3> positions;
    std::vector<bool> inside, inverted;
};

class MirrorTest : public RoomRenderFixture {
protected:
    void SetUp() override {
        RoomRenderFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for
        // again here before the camera is touched.
        if (IsSkipped()) return;
        // The main camera at (0, 2, -5) looking at the origin; the mirror at height 0 facing up.
        camera->gameObject()->set_tag("MainCamera");
        camera->gameObject()->transform().set_position({0, 2, -5});
        // The direction is the origin minus the camera's position: (0, 0, 0) - (0, 2, -5) = (0,
        // -2, 5).
        camera->gameObject()->transform().set_rotation(Engine::LookRotation({0, -2, 5}));
        camera->orthographic = false;
        camera->backgroundColor = {0, 0, 0, 1};
    }
    // Builds a 6 by 6 tile around the given position, with its own layer and a MirrorReflection on
    // it. The component is added last, when renderer, material and mesh are already in place.
    std::shared_ptr<MirrorReflection> Mirror(glm::vec3 position = {0, 0, 0}) {
        // A floor tile in the xz plane: the object's up axis is the surface's normal.
        auto go = Quad(MaterialOf("Room/MirrorSurface", {1, 1, 1, 1}), position, 3.0f);
        auto mesh = go->GetComponent<Engine::MeshFilter>()->sharedMesh;
        mesh->set_vertices({{-3, 0, -3}, {-3, 0, 3}, {3, 0, 3}, {3, 0, -3}});
        mesh->set_normals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
        mesh->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        // Both triangles wind so that their edges' cross product points along +y, in line with the
        // normals: (0, 0, 6) x (6, 0, 6) = (0, 36, 0). Reversing the order would turn the tile's
        // face away from the camera above it.
        mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
        go->set_layer(4);
        auto mirror = go->AddComponent<MirrorReflection>();
        // The bit must match the layer set two lines up. The complement keeps every other layer,
        // so panes placed by a test are still reflected.
        mirror->m_ReflectLayers = ~(1 << 4);  // the mirror does not see itself
        return mirror;
    }
};

// A plain TEST without the render fixture: nothing is drawn, the matrices and planes are only
// computed and compared.
TEST(MirrorMaths, ReflectionMatricesAndCameraSpacePlanes) {
    struct Case {
        glm::vec4 plane;
        glm::vec3 point, reflected;
    };
    const Case cases[] = {
        {{0, 1, 0, 0}, {1, 2, 3}, {1, -2, 3}},
        {{0, 1, 0, -0.07f}, {0, 2, -5}, {0, -1.86f, -5}},
        {{1, 0, 0, -1}, {3, 1, 1}, {-1, 1, 1}},
        {{0, 0, -1, 2}, {0, 0, 0}, {0, 0, 4}},
    };
    // A plane is (normal, d), and a point moves by twice its distance along the normal: p - 2(n.p
    // + d)n. For y = 2 and d = -0.07 the distance is 1.93, giving 2 - 3.86 = -1.86. For the normal
    // (0, 0, -1) with d = 2 the origin is 2 away and lands on z = 4.
    for (const auto& c : cases) {
        glm::mat4 m(1.0f);
        MirrorReflection::CalculateReflectionMatrix(m, c.plane);
        EXPECT_TRUE(VecNear(m * glm::vec4(c.point, 1), glm::vec4(c.reflected, 1))) << c.plane.w;
        // The bottom row of an affine matrix: w stays 1, so no perspective divide is needed after
        // reflecting.
        EXPECT_TRUE(VecNear(glm::row(m, 3), {0, 0, 0, 1}));
    }
    EXPECT_EQ(MirrorReflection::sgn(2.5f), 1.0f);
    EXPECT_EQ(MirrorReflection::sgn(-0.1f), -1.0f);
    EXPECT_EQ(MirrorReflection::sgn(0.0f), 0.0f);

    // The camera-space cases need a real camera and a real component, so this test brings its own
    // engine.
    Engine::Engine engine;
    auto go = Engine::GameObject::Create("Eye");
    auto eye = go->AddComponent<Render::Camera>();
    auto mirror = Engine::GameObject::Create("Mirror")->AddComponent<MirrorReflection>();
    // A camera at the origin looking along +z: camera space is (x, y, -z).
    struct PlaneCase {
        glm::vec3 pos, normal;
        float side;
        glm::vec4 expected;
    };
    const PlaneCase planes[] = {
        {{0, 0, 0}, {0, 1, 0}, 1, {0, 1, 0, -0.07f}},
        {{0, -1, 0}, {0, 2, 0}, -1, {0, -1, 0, -0.86f}},  // the offset runs along the normal as given
        {{0, 0, 5}, {0, 0, -1}, 1, {0, 0, 1, 4.93f}},
        {{1, 1, 1}, {0, 0, 0}, 1, {0, 0, 0, 0}},
    };
    // The point is first shifted by the mirror's default offset of 0.07 times the normal, then w
    // is minus the dot product of shifted point and signed unit normal. In the second case the
    // normal has length 2, so y goes from -1 to -1 + 0.14 = -0.86; with side -1 the normal is (0,
    // -1, 0) and w = -0.86. In the third, z = 4.93 becomes -4.93 in camera space and w = 4.93.
    for (const auto& p : planes) {
        EXPECT_TRUE(VecNear(mirror->CameraSpacePlane(*eye, p.pos, p.normal, p.side), p.expected));
    }
    // A null camera passes this check, so a caller cannot use it to find out whether there is a
    // camera.
    EXPECT_TRUE(mirror->CheckShouldRenderCamera(nullptr));
}

TEST_F(MirrorTest, TheReflectionCameraStandsBelowThePlaneWhileItRendersAndGoesBack) {
    auto mirror = Mirror();
    auto seen = std::make_shared<WhereCamerasDraw>();
    // Added before the step, so that the very first reflection is noted.
    Render::RenderPipeline::AddFeature(seen);
    ConsoleLines console;
    engine.Step(1.0f / 30.0f);
    // Exactly one draw besides the main camera's. It is an ASSERT because the lines below index
    // the first entry.
    ASSERT_EQ(seen->positions.size(), 1u);
    EXPECT_NEAR(seen->positions[0].x, 0, 1e-4);
    // The main camera's height of 2 mirrored in a plane lifted to 0.07, as in the second case of
    // the maths test; a plane at 0 would give -2.
    EXPECT_NEAR(seen->positions[0].y, -1.86f, 1e-4);
    EXPECT_NEAR(seen->positions[0].z, -5, 1e-4);
    EXPECT_TRUE(seen->inside[0]);
    // Mirroring flips the handedness of the view, so triangles that faced the camera now wind the
    // other way. Without inverted culling the reflection would show back faces.
    EXPECT_TRUE(seen->inverted[0]);
    EXPECT_FALSE(MirrorReflection::s_InsideRendering);
    EXPECT_FALSE(Render::GL::invertCulling);
    auto reflection = mirror->m_ReflectionCameras.at(MirrorReflection::kCameraKey);
    // Compared exactly, without a tolerance: the camera ends on the main camera's own position,
    // not on one reflected twice with rounding.
    EXPECT_EQ(reflection->gameObject()->transform().position(), glm::vec3(0, 2, -5));
    // The mirror renders this camera itself. Were it enabled, the engine would draw it a second
    // time as an ordinary camera.
    EXPECT_FALSE(reflection->enabled());
    EXPECT_FALSE(reflection->allowHDR);
    EXPECT_EQ(reflection->gameObject()->hideFlags, Engine::GameObject::HideAndDontSave);
    // The name carries both instance ids, the mirror's and the viewing camera's, so cameras of
    // several mirrors can be told apart.
    EXPECT_EQ(reflection->gameObject()->name(), "Mirror Refl Camera id" + std::to_string(mirror->GetInstanceID()) +
                                                    " for " + std::to_string(camera->GetInstanceID()));
    // One line for the whole first frame; the console was set up before the step, so a stray
    // warning would be counted too.
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0], "log: Create reflection camera Camera------" + reflection->gameObject()->name());
    ASSERT_TRUE(mirror->m_ReflectionTexture);
    EXPECT_EQ(mirror->m_ReflectionTexture->width(), 256);
    EXPECT_EQ(mirror->m_ReflectionTexture->format(), Render::RenderTextureFormat::RGB565);
    EXPECT_EQ(mirror->m_ReflectionTexture->depth(), 16);
    auto surface = mirror->gameObject()->GetComponent<Engine::MeshRenderer>()->sharedMaterial();
    // This is how the picture reaches the surface: the mirror puts its texture on its own
    // renderer's material under this property name.
    EXPECT_EQ(surface->GetTexture("_ReflectionTex"), mirror->m_ReflectionTexture);
    engine.Step(1.0f / 30.0f);
    // One more draw for one more frame, so reuse of the camera does not stop the reflection from
    // being refreshed.
    EXPECT_EQ(seen->positions.size(), 2u);
    EXPECT_EQ(mirror->m_ReflectionCameras.at(MirrorReflection::kCameraKey), reflection);  // made once
}

TEST_F(MirrorTest, WhatIsAboveThePlaneIsReflectedAndWhatIsBelowIsClippedAway) {
    auto mirror = Mirror();
    // With the override on, the reflection clears to the mirror's own background instead of the
    // main camera's settings. Opaque black counts as neither red nor blue below.
    mirror->m_OverrideCamSetting = true;
    mirror->m_Background = {0, 0, 0, 1};
    // A red pane standing on the mirror, a blue one under it, both seen from either side.
    Quad(MaterialOf("Test/TwoSided", {1, 0, 0, 1}), {0, 1, 0}, 0.9f);
    Quad(MaterialOf("Test/TwoSided", {0, 0, 1, 1}), {0, -1, 0}, 0.9f);
    engine.Step(1.0f / 30.0f);
    const auto image = mirror->m_ReflectionTexture->ReadPixels();
    int red = 0, blue = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.PixelAt(x, y);
            // A comparison adds 0 or 1. Wide thresholds are used because the texture is RGB565,
            // whose five bits for red and blue do not keep exact byte values.
            red += p[0] > 200 && p[2] < 50;
            blue += p[2] > 200 && p[0] < 50;
        }
    }
    // More than a few stray edge pixels out of 256 x 256, whereas blue must be exactly zero: the
    // clip plane has to remove that pane completely.
    EXPECT_GT(red, 100);
    EXPECT_EQ(blue, 0);
    // With the plane moved down to y = -1.5 the upper part of the blue pane is above it and
    // is reflected too.
    mirror->m_ClipPlaneOffset = -1.5f;
    // The same offset moves the plane the camera is mirrored in, so its height is now 2 - 2 x (2 +
    // 1.5) = -5.
    engine.Step(1.0f / 30.0f);
    const auto unclipped = mirror->m_ReflectionTexture->ReadPixels();
    blue = 0;
    for (int y = 0; y < unclipped.height; ++y) {
        for (int x = 0; x < unclipped.width; ++x) blue += unclipped.PixelAt(x, y)[2] > 200;
    }
    EXPECT_GT(blue, 0);
}

TEST_F(MirrorTest, ASizeChangeRemakesTheTextureAndDisablingDropsCameraAndTexture) {
    auto mirror = Mirror();
    engine.Step(1.0f / 30.0f);
    // Holding on to the old texture makes the check below meaningful: it is reported dead although
    // a reference remains, so it was destroyed and not merely let go.
    auto old = mirror->m_ReflectionTexture;
    mirror->m_TextureSize = 512;
    engine.Step(1.0f / 30.0f);
    EXPECT_FALSE(old->IsAlive());
    EXPECT_EQ(mirror->m_ReflectionTexture->width(), 512);
    // The size the current texture was made for, kept so that the next frame can tell whether a
    // new one is due.
    EXPECT_EQ(mirror->m_OldReflectionTextureSize, 512);
    mirror->m_TextureSize = 0;  // clamped into 1 to the limit
    engine.Step(1.0f / 30.0f);
    EXPECT_EQ(mirror->m_ReflectionTexture->width(), 1);

    // Object and texture are fetched before disabling, because afterwards the map is empty and the
    // member null.
    auto reflectionObject = mirror->m_ReflectionCameras.at(MirrorReflection::kCameraKey)->gameObject();
    auto texture = mirror->m_ReflectionTexture;
    // The checks follow without a step in between: the clean-up happens inside the disabling call,
    // not on the next frame.
    mirror->set_enabled(false);
    EXPECT_FALSE(reflectionObject->IsAlive());
    EXPECT_FALSE(texture->IsAlive());
    EXPECT_TRUE(mirror->m_ReflectionCameras.empty());
    EXPECT_FALSE(mirror->m_ReflectionTexture);
    // Enabling alone is not relied on to bring anything back; camera and texture are there again
    // once a frame has rendered.
    mirror->set_enabled(true);
    engine.Step(1.0f / 30.0f);
    EXPECT_TRUE(mirror->m_ReflectionTexture);
    EXPECT_EQ(mirror->m_ReflectionCameras.size(), 1u);
}

TEST_F(MirrorTest, TwoMirrorsRenderOneAfterTheOtherAndNeverInsideEachOther) {
    auto a = Mirror({-2, 0, 0});
    auto b = Mirror({2, 0, 0});
    auto seen = std::make_shared<WhereCamerasDraw>();
    Render::RenderPipeline::AddFeature(seen);
    engine.Step(1.0f / 30.0f);
    // One draw for each mirror. If one were rendered within the other's reflection, the feature
    // would have noted extra draws.
    EXPECT_EQ(seen->positions.size(), 2u);
    EXPECT_TRUE(a->m_ReflectionTexture && b->m_ReflectionTexture);
    EXPECT_NE(a->m_ReflectionTexture, b->m_ReflectionTexture);
    MirrorReflection::s_InsideRendering = true;  // as while another reflection renders
    // With the flag already set the call has to return before drawing, which the unchanged count
    // shows. The flag is static and set by hand here, so it must also be cleared by hand or later
    // tests would get no reflections.
    a->RenderReflection();
    MirrorReflection::s_InsideRendering = false;
    EXPECT_EQ(seen->positions.size(), 2u);
}

TEST_F(MirrorTest, AFailedReflectionRenderPutsTheFlagLightsWindingAndCameraBack) {
    auto mirror = Mirror();
    // Turned on so that the pixel light count is among the things a render has to put back.
    mirror->m_DisablePixelLights = true;
    engine.Step(1.0f / 30.0f);  // Start, and one good render
    // Set to 3 after the good render, and different from the 4 the fixture resets to, so putting
    // back a fixed default would be noticed.
    Render::QualitySettings::pixelLightCount = 3;
    Render::RenderPipeline::AddFeature(std::make_shared<ThrowingFeature>());
    // The exception still reaches the caller; restoring must not swallow it. The throwing feature
    // is added only now, since the step above has to succeed.
    EXPECT_THROW(mirror->RenderReflection(), std::runtime_error);
    EXPECT_FALSE(MirrorReflection::s_InsideRendering);
    EXPECT_FALSE(Render::GL::invertCulling);
    EXPECT_EQ(Render::QualitySettings::pixelLightCount, 3);
    auto reflection = mirror->m_ReflectionCameras.at(MirrorReflection::kCameraKey);
    EXPECT_EQ(reflection->gameObject()->transform().position(), glm::vec3(0, 2, -5));
}

TEST_F(MirrorTest, WithoutRendererMaterialOrMainCameraNothingRendersAndNothingIsLogged) {
    ConsoleLines console;
    auto bare = Engine::GameObject::Create("Bare")->AddComponent<MirrorReflection>();
    auto noMaterial = Quad(nullptr, {0, 0, 0})->AddComponent<MirrorReflection>();
    engine.Step(1.0f / 30.0f);
    EXPECT_FALSE(bare->m_ReflectionTexture);
    EXPECT_FALSE(noMaterial->m_ReflectionTexture);
    auto mirror = Mirror();
    // The main camera is found by its tag, so renaming the tag is enough to leave the scene
    // without one even though the camera still exists.
    camera->gameObject()->set_tag("Untagged");
    engine.Step(1.0f / 30.0f);
    EXPECT_FALSE(mirror->m_ReflectionTexture);
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(MirrorTest, UpdateCameraModesCopiesTheLensAndTheSkyOrTheOverride) {
    auto mirror = Mirror();
    // A hand-made target with its own Skybox component lets the copying be checked without
    // rendering a mirror.
    auto dest = Engine::GameObject::Create("Dest");
    auto destCamera = dest->AddComponent<Render::Camera>();
    auto destSky = dest->AddComponent<Render::Skybox>();
    camera->clearFlags = Render::CameraClearFlags::Skybox;
    camera->fieldOfView = 40;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 80;
    auto sky = camera->gameObject()->AddComponent<Render::Skybox>();
    sky->material = MaterialOf("Unlit", {0, 1, 0, 1});
    mirror->UpdateCameraModes(camera, destCamera);
    EXPECT_EQ(destCamera->clearFlags, Render::CameraClearFlags::Skybox);
    EXPECT_TRUE(destSky->enabled());
    // The same material object, not one that merely looks alike.
    EXPECT_EQ(destSky->material, sky->material);
    EXPECT_EQ(destCamera->fieldOfView, 40);
    EXPECT_EQ(destCamera->nearClipPlane, 0.5f);
    EXPECT_EQ(destCamera->farClipPlane, 80);
    // The skybox's colour is what such a camera clears to.
    destCamera->targetTexture = std::make_shared<Render::RenderTexture>(4, 4, 16);
    // With no layer drawn, the pixel read back can only come from the clear.
    destCamera->cullingMask = 0;
    destCamera->Render();
    EXPECT_TRUE(PixelNear(destCamera->targetTexture->ReadPixels(), 1, 1, {0, 255, 0, 255}));
    // The source keeps its Skybox component but loses the material, and that alone has to switch
    // the target's sky off.
    sky->material.reset();
    mirror->UpdateCameraModes(camera, destCamera);
    EXPECT_FALSE(destSky->enabled());
    mirror->m_OverrideCamSetting = true;
    mirror->UpdateCameraModes(camera, destCamera);
    // The source still says Skybox, so the override wins over it. The grey is the mirror's default
    // background, which this test leaves unset.
    EXPECT_EQ(destCamera->clearFlags, Render::CameraClearFlags::SolidColor);
    EXPECT_EQ(destCamera->backgroundColor, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    mirror->UpdateCameraModes(camera, nullptr);  // nothing
}

class LightmapTest : public RoomRenderFixture {
protected:
    // These textures only serve to be told apart by pointer; their pixels are not looked at.
    std::shared_ptr<Engine::Texture> Map(const char* name) {
        auto t = Engine::Texture2D::Create(2, 2, name);
        return t;
    }
    std::shared_ptr<PrefabLightmapData> Template(std::vector<std::shared_ptr<Engine::Texture>> maps,
                                                 std::vector<std::shared_ptr<Engine::Texture>> dirs = {}) {
        auto go = Engine::GameObject::Create("Template");
        auto data = go->AddComponent<PrefabLightmapData>();  // nothing to do yet when it is made
        renderer = Quad(MaterialOf("Lit", {1, 1, 1, 1}), {0, 0, 0})->GetComponent<Engine::MeshRenderer>();
        data->m_Lightmaps = std::move(maps);
        data->m_LightmapsDir = std::move(dirs);
        // The one renderer entry names the last of the template's own maps, counted from 0 within
        // the template: 1 for two maps, 0 for one.
        data->m_RendererInfo = {{renderer, static_cast<int>(data->m_Lightmaps.size()) - 1, {0.5f, 0.5f, 0.25f, 0}}};
        return data;
    }
    // Set anew by every Template call, so it belongs to the template made last.
    std::shared_ptr<Engine::MeshRenderer> renderer;
};

TEST_F(LightmapTest, ATemplatesMapsAreAddedOnceAndItsRenderersPointAtThem) {
    auto existing = Map("scene");
    Render::LightmapSettings::lightmaps = {{existing, nullptr, nullptr}};
    auto a = Map("a"), b = Map("b");
    auto data = Template({a, b});
    auto sun = Engine::GameObject::Create("Sun")->AddComponent<Render::Light>();
    // The 2 and the 1 come out below as the bake type Baked and the mixed mode Subtractive.
    data->m_LightInfo = {{sun, 2, 1}};
    data->Init();
    // A reference to the live list, so the later size checks see what further runs do to it.
    auto& maps = Render::LightmapSettings::lightmaps;
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[0].lightmapColor, existing);
    EXPECT_EQ(maps[1].lightmapColor, a);
    EXPECT_EQ(maps[2].lightmapColor, b);
    // The template's index 1 plus the one map that was there before it: 1 + 1 = 2.
    EXPECT_EQ(renderer->lightmapIndex, 2);
    EXPECT_EQ(renderer->lightmapScaleOffset, glm::vec4(0.5f, 0.5f, 0.25f, 0));
    EXPECT_EQ(Render::LightmapSettings::lightmapsMode, Render::LightmapsMode::NonDirectional);
    EXPECT_TRUE(sun->bakingOutput.isBaked);
    EXPECT_EQ(sun->bakingOutput.lightmapBakeType, Render::LightmapBakeType::Baked);
    EXPECT_EQ(sun->bakingOutput.mixedLightingMode, Render::MixedLightingMode::Subtractive);
    EXPECT_EQ(sun->bakingOutput.probeOcclusionLightIndex, 0);
    EXPECT_EQ(sun->bakingOutput.occlusionMaskChannel, 0);
    EXPECT_TRUE(Render::Light::ActiveLights().empty());  // a fully baked light shines no more

    // Run again in the same scene: nothing added, the renderers point at the first entries.
    renderer->lightmapIndex = -1;
    // The index was set to -1 first, so finding 2 again proves that it was written anew. The maps
    // are recognised as already in the list, and their position there is used as the base.
    data->Init();
    EXPECT_EQ(maps.size(), 3u);
    EXPECT_EQ(renderer->lightmapIndex, 2);
    // A scene load runs it again; a disabled template no longer listens.
    renderer->lightmapIndex = -1;
    // Additive, so the template and its renderer outlive the load and can react to it.
    engine.LoadScene("Next", Engine::LoadSceneMode::Additive, [](Engine::Scene&) {});
    EXPECT_EQ(renderer->lightmapIndex, 2);
    data->set_enabled(false);
    renderer->lightmapIndex = -1;
    engine.LoadScene("Other", Engine::LoadSceneMode::Additive, [](Engine::Scene&) {});
    EXPECT_EQ(renderer->lightmapIndex, -1);
}

TEST_F(LightmapTest, DirectionalMapsSetTheModeOnlyWhenEveryOneIsThere) {
    auto a = Map("a"), b = Map("b"), da = Map("da"), db = Map("db");
    Template({a, b}, {da, db})->Init();
    EXPECT_EQ(Render::LightmapSettings::lightmapsMode, Render::LightmapsMode::CombinedDirectional);
    EXPECT_EQ(Render::LightmapSettings::lightmaps[1].lightmapDir, db);
    // Emptied between the cases because maps already in the list are not added again, and the
    // earlier entries would keep their directional maps.
    Render::LightmapSettings::lightmaps.clear();
    Template({a, b}, {da, nullptr})->Init();
    EXPECT_EQ(Render::LightmapSettings::lightmapsMode, Render::LightmapsMode::NonDirectional);
    Render::LightmapSettings::lightmaps.clear();
    Template({a, b}, {da})->Init();  // too few: none taken
    // The first map did have a partner in the short list, yet it gets none: the directional list
    // counts as a whole or not at all.
    EXPECT_EQ(Render::LightmapSettings::lightmaps[0].lightmapDir, nullptr);
    EXPECT_EQ(Render::LightmapSettings::lightmapsMode, Render::LightmapsMode::NonDirectional);
}

TEST_F(LightmapTest, AnIndexOutsideTheTemplatesMapsIsSkippedWithAnError) {
    auto data = Template({Map("a")});
    auto other = Quad(MaterialOf("Lit", {1, 1, 1, 1}), {0, 0, 0})->GetComponent<Engine::MeshRenderer>();
    // One past the end for a template with a single map; the next entry tries the other side with
    // -1.
    data->m_RendererInfo.push_back({other, 1, {1, 1, 0, 0}});
    data->m_RendererInfo.push_back({other, -1, {1, 1, 0, 0}});
    ConsoleLines console;
    data->Init();
    // The valid entry is applied although two others are bad, so an error skips one entry and does
    // not end the run.
    EXPECT_EQ(renderer->lightmapIndex, 0);
    EXPECT_EQ(other->lightmapIndex, -1);
    ASSERT_EQ(console.lines.size(), 2u);
    // The first number is the entry's place in the renderer list, then come the index it asked for
    // and the number of maps.
    EXPECT_EQ(console.lines[0], "error: PrefabLightmapData: renderer entry 1 names lightmap 1 of 1; skipped");
    // An empty template does nothing at all.
    auto empty = Engine::GameObject::Create("Empty")->AddComponent<PrefabLightmapData>();
    empty->Init();
    EXPECT_EQ(Render::LightmapSettings::lightmaps.size(), 1u);
}

}  // namespace
}  // namespace Tamsel::Testing
