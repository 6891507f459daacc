// A 1080 x 1920 capture to PNG: a camera rendered once into a screen-sized target, read into
// a texture (CaptureScreenHelper) and encoded, the two halves also measured apart.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/mesh/Renderer.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Screen.h"
#include "room/render/CaptureScreenHelper.h"

namespace {

using namespace Tamsel;

// The engine is declared first, so it exists before the constructor body creates any object and is
// destroyed only after the camera pointer has been released. Each benchmark builds its own scene
// before its timed loop.
struct Scene {
    Engine::Engine engine;
    std::shared_ptr<Render::Camera> camera;
    Scene() {
        Render::Screen::SetResolution(1080, 1920);
        auto go = Engine::GameObject::Create("Camera");
        go->transform().set_position({0, 0, -5});
        camera = go->AddComponent<Render::Camera>();
        camera->clearFlags = Render::CameraClearFlags::SolidColor;
        camera->allowHDR = false;
        // A gradient of quads, so the encoder sees more than one flat colour.
        auto mesh = std::make_shared<Engine::Mesh>("quad");
        mesh->set_vertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
        mesh->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        mesh->set_colors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
        // Twelve quads in three columns and four rows, with i / 3 as whole-number division: quad 0
        // sits at (-0.9, -1.35, 0) and quad 11 at (0.9, 1.35, 1.1). A quad is 2 units wide and the
        // spacing is 0.9, so neighbours overlap, and the 0.1 step in z gives each its own depth.
        for (int i = 0; i < 12; ++i) {
            auto quad = Engine::GameObject::Create("Quad");
            quad->transform().set_position({(i % 3 - 1) * 0.9f, (i / 3 - 1.5f) * 0.9f, static_cast<float>(i) * 0.1f});
            quad->AddComponent<Engine::MeshFilter>()->sharedMesh = mesh;
            quad->AddComponent<Engine::MeshRenderer>()->set_sharedMaterial(
                std::make_shared<Engine::Material>("m", "Unlit"));
        }
    }
};

constexpr Render::Rect kWhole{0, 0, 1080, 1920};

void BM_CaptureToPng(benchmark::State& state) {
    // The check comes before the scene is built, so a machine without a render device reports the
    // benchmark as skipped and creates no objects or targets.
    if (!Render::RenderDevice::Instance().Ready()) return state.SkipWithError("no render device");
    Scene scene;
    size_t bytes = 0;
    for (auto _ : state) {
        // Capture and encoding are both inside the timed expression. Only the size outlives the
        // iteration, and the counter reports the size from the last one.
        bytes = CaptureScreenHelper::EncodeTexture2Bytes(CaptureScreenHelper::CaptureScreen(scene.camera, kWhole), true)
                    .size();
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}

void BM_CaptureOnly(benchmark::State& state) {
    if (!Render::RenderDevice::Instance().Ready()) return state.SkipWithError("no render device");
    Scene scene;
    for (auto _ : state) benchmark::DoNotOptimize(CaptureScreenHelper::CaptureScreen(scene.camera, kWhole));
}

void BM_PngOnly(benchmark::State& state) {
    if (!Render::RenderDevice::Instance().Ready()) return state.SkipWithError("no render device");
    Scene scene;
    // The capture is taken once, before the loop, so that only the encoding is timed and each
    // iteration encodes the same pixels.
    const auto texture = CaptureScreenHelper::CaptureScreen(scene.camera, kWhole);
    for (auto _ : state) benchmark::DoNotOptimize(CaptureScreenHelper::EncodeTexture2Bytes(texture, true));
}

// Real time makes the wall clock decide the iteration count, so work done on threads other than
// this one is counted too.
BENCHMARK(BM_CaptureToPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CaptureOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
