// A frame of 20 skinned demo bodies at 720 x 1280 on the software rasteriser (drawn and
// finished), and the CPU cost of one draw call (1,000 small quads into a small target).
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/Renderer.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "platform/model/DemoModels.h"
#include "platform/model/ModelAsset.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderTexture.h"

namespace {

namespace Engine = Tamsel::Engine;
namespace Render = Tamsel::Render;

// Picks the body out of the generated demo files and loads it from memory. The result is null when
// no file has that name, and the error text is dropped here; the benchmark uses the result without
// a test, so the demo set has to contain a loadable Body.glb.
std::shared_ptr<Tamsel::Model::ModelAsset> DemoBody() {
    for (const auto& file : Tamsel::Model::MakeDemoModels()) {
        if (file.fileName != "Body.glb") continue;
        std::string error;
        return Tamsel::Model::ModelAsset::LoadGlb("Body", file.bytes, error);
    }
    return nullptr;
}

void BM_FrameOfTwentySkinnedAvatars(benchmark::State& state) {
    if (!Render::RenderDevice::Instance().Ready()) {
        state.SkipWithError("no render device");
        return;
    }
    Engine::Engine engine;
    auto body = DemoBody();
    std::vector<std::shared_ptr<Engine::GameObject>> arms;
    for (int i = 0; i < 20; ++i) {
        auto avatar = body->Instantiate();
        // Five columns and four rows, with i / 5 as whole-number division: avatar 0 stands at (-2,
        // 0, 0) and avatar 19 at (2, 0, 4.5).
        avatar->transform().set_position({(i % 5 - 2) * 1.0f, 0, (i / 5) * 1.5f});
        // The upper arms are looked up once, so the path search stays out of the timed loop. The
        // path has to match the bone names of the model exactly, since the loop uses each result
        // directly.
        arms.push_back(avatar->transform().Find("Root/Hip/Spine01/Spine02/Spine03/Clavicle_L/UpperArm_L"));
    }
    auto target = std::make_shared<Render::RenderTexture>(720, 1280, 24);
    auto cameraObject = Engine::GameObject::Create("Camera");
    // The half turn about y makes the camera look back along z at the rows, which lie 7.5 to 12
    // units in front of it, and the pitch of 8 degrees tips the view from its height of 2.5.
    cameraObject->transform().SetPositionAndRotation({0, 2.5f, 12}, Engine::Euler(8, 180, 0));
    auto camera = cameraObject->AddComponent<Render::Camera>();
    camera->targetTexture = target;
    camera->clearFlags = Render::CameraClearFlags::SolidColor;
    Engine::GameObject::Create("Sun")->AddComponent<Render::Light>();
    float angle = 0;
    for (auto _ : state) {
        angle += 1.0f;  // the arms move, so every frame skins anew
        for (auto& arm : arms) arm->transform().set_localRotation(Engine::Euler(0, 0, -angle));
        benchmark::DoNotOptimize(camera->Render());
        // Waiting inside the loop charges each iteration with its own drawing. Without it the loop
        // could time little more than the submission, and unfinished frames could pile up.
        Render::RenderDevice::Instance().Finish();
    }
    state.counters["draws"] = camera->lastDrawCalls();
}
BENCHMARK(BM_FrameOfTwentySkinnedAvatars)->Unit(benchmark::kMillisecond);

void BM_DrawCallCpuCost(benchmark::State& state) {
    if (!Render::RenderDevice::Instance().Ready()) {
        state.SkipWithError("no render device");
        return;
    }
    Engine::Engine engine;
    auto mesh = std::make_shared<Engine::Mesh>("quad");
    mesh->set_vertices({{-0.01f, -0.01f, 0}, {-0.01f, 0.01f, 0}, {0.01f, 0.01f, 0}, {0.01f, -0.01f, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    // All the quads share one mesh and one material but have a renderer each, and the item count
    // below takes each renderer as one draw call.
    auto material = std::make_shared<Engine::Material>("m", "Lit");
    constexpr int kQuads = 1000;
    for (int i = 0; i < kQuads; ++i) {
        auto go = Engine::GameObject::Create("q");
        // Forty columns and twenty-five rows: quad 0 is at (-1, -0.6) and quad 999 at (0.95, 0.6),
        // since 999 % 40 = 39 and 999 / 40 = 24. The quads are 0.02 wide and 0.05 apart, so none
        // overlap.
        go->transform().set_position({(i % 40) * 0.05f - 1, (i / 40) * 0.05f - 0.6f, 1});
        go->AddComponent<Engine::MeshFilter>()->sharedMesh = mesh;
        go->AddComponent<Engine::MeshRenderer>()->set_sharedMaterial(material);
    }
    // The target is tiny so that filling pixels stays a small part of the work beside issuing the
    // calls.
    auto target = std::make_shared<Render::RenderTexture>(64, 64, 24);
    auto camera = Engine::GameObject::Create("Camera")->AddComponent<Render::Camera>();
    camera->gameObject()->transform().set_position({0, 0, -2});
    camera->targetTexture = target;
    // One frame is drawn and finished before timing, which keeps first-use work out of the
    // measured iterations.
    camera->Render();
    Render::RenderDevice::Instance().Finish();
    // Unlike the avatar benchmark, this loop does not wait for the device, because the figure
    // wanted is the CPU time of issuing the calls. The wait comes once after the loop, before the
    // scene and its target are destroyed.
    for (auto _ : state) benchmark::DoNotOptimize(camera->Render());
    Render::RenderDevice::Instance().Finish();
    state.SetItemsProcessed(state.iterations() * kQuads);  // items: draw calls
}
BENCHMARK(BM_DrawCallCpuCost)->Unit(benchmark::kMillisecond);

}  // namespace
