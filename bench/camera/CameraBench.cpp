// The occluder hider's group check (20 roles, 200 box colliders of scenery) and a pointer
// raycast through 200 colliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Rotation.h"
#include "platform/mesh/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsRaycaster.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "room/camera/CinemachineHideCullingObjects.h"

namespace Tamsel {
namespace {
using Engine::GameObject;

// 200 boxes scattered over a 20 x 20 room in front of the camera, turned every which way.
void Scenery(int layer) {
    // The boxes stand in 10 rows of 20, x from -10 to 9 and z from 2 to 20. Box 45 gets x = 5 - 10
    // = -5, z = 2 * 2 + 2 = 6 and a yaw of 1665 % 360 = 225 degrees. The sine keeps the heights
    // between -1 and 1, and with no random numbers the scene is the same on each run.
    for (int i = 0; i < 200; ++i) {
        auto object = GameObject::Create("Box");
        object->set_layer(layer);
        const float x = static_cast<float>(i % 20) - 10.0f, z = static_cast<float>(i / 20) * 2.0f + 2.0f;
        object->transform().SetPositionAndRotation({x, std::sin(static_cast<float>(i)), z},
                                                   Engine::Euler(0, static_cast<float>(i * 37 % 360), 0));
        object->AddComponent<Physics::BoxCollider>()->size = {0.8f, 2.0f, 0.3f};
        object->AddComponent<Engine::MeshRenderer>();
    }
}

std::shared_ptr<Render::Camera> MainCamera() {
    auto main = GameObject::Create("Main Camera");
    main->set_tag("MainCamera");
    // Seven units before the nearest row of boxes, which is at z = 2.
    main->transform().set_position({0, 1, -5});
    return main->AddComponent<Render::Camera>();
}

void BM_GroupOccluderCheck(benchmark::State& state) {
    Engine::Engine engine;
    auto camera = MainCamera();
    Scenery(Engine::LayerMask::NameToLayer("Environment"));
    // This list is shared by reference and outlives the function, which the benchmark library may
    // call several times. It is cleared here and again at the end so that roles of one run do not
    // reach the next.
    auto& roles = CinemachineHideCullingObjects::ShouldCullOffTransforms();
    roles.clear();
    std::vector<std::shared_ptr<GameObject>> held;
    for (int i = 0; i < 20; ++i) {
        held.push_back(GameObject::Create("Role"));
        // The roles stand at z 6 to 10, behind the rows of boxes at 2 and 4, so there is scenery
        // between them and the camera.
        held.back()->transform().set_position({static_cast<float>(i) - 10.0f, 0, 6.0f + static_cast<float>(i % 5)});
        roles.push_back(held.back()->transform().shared());
    }
    auto hider = GameObject::Create("Rig")->AddComponent<CinemachineHideCullingObjects>();
    hider->updateInterval = 0;
    hider->StartCullingGroup();
    // One step before timing, so that first-frame work stays out of the result.
    engine.Step(0.1f);
    float wobble = 0;
    for (auto _ : state) {
        // The camera moves a little each time, so every frame runs a full check.
        wobble = -wobble + 0.01f;
        // The offset switches between 0.01 and 0: -0 + 0.01 = 0.01, then -0.01 + 0.01 = 0. The
        // camera thus moves on each pass without drifting away from the scene.
        camera->gameObject()->transform().set_position({wobble, 1, -5});
        engine.Step(0.1f);
    }
    benchmark::DoNotOptimize(hider->cullingObjects.size());
    roles.clear();
}
BENCHMARK(BM_GroupOccluderCheck)->Unit(benchmark::kMicrosecond);

void BM_PointerRaycast(benchmark::State& state) {
    Engine::Engine engine;
    auto camera = MainCamera();
    auto raycaster = camera->gameObject()->AddComponent<Physics::PhysicsRaycaster>();
    Scenery(0);
    std::vector<UI::PointerHit> hits;
    // The sizes are cast before halving, so an odd width keeps its half pixel.
    const glm::vec2 centre(static_cast<float>(Render::Screen::width()) / 2,
                           static_cast<float>(Render::Screen::height()) / 2);
    for (auto _ : state) {
        // Emptied on each pass so the hits do not pile up; the vector keeps its capacity, so later
        // passes need not grow it again.
        hits.clear();
        raycaster->Raycast(centre, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    // The hits of the last pass, which show that the ray met something and the timing is not that
    // of an empty query.
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_PointerRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tamsel
