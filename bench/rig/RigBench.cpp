// The avatar rig: the per-frame step of 20 shaped rigs of 8 parts each (body, top, six skirts
// whose own bones follow the shaped hip), and shaping the hands (32 bones: the hands and their
// fingers) on a rig of 8 parts that all use those bones (the body and seven copies of it).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "avatar/rigdemo/DemoAvatar.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"

namespace {

namespace Engine = Tamsel::Engine;
namespace RigDemo = Tamsel::RigDemo;
using Tamsel::BoneScaleType;

void Shape(Tamsel::RoleBoneData& rig) {
    rig.SetScale(BoneScaleType::UpperLeg, 1.2f, 1.2f, 1.2f);
    rig.SetScale(BoneScaleType::Hip, 1.1f, 1.0f, 1.1f);
    rig.SetScale(BoneScaleType::Chest, 1.2f, 1.0f, 1.1f);
    rig.SetFootRot(10);
}

void BM_FrameStepOf20RigsOf8Parts(benchmark::State& state) {
    Engine::Engine engine;
    std::vector<RigDemo::DemoAvatar> avatars;
    for (int i = 0; i < 20; ++i) {
        auto avatar = RigDemo::MakeAvatar("Avatar" + std::to_string(i));
        avatar.rig->CombineSkinned(RigDemo::Instantiate("Top.glb"), 1);
        for (int key = 2; key < 8; ++key) avatar.rig->CombineSkinned(RigDemo::Instantiate("Skirt.glb"), key);
        Shape(*avatar.rig);
        avatars.push_back(avatar);
    }
    for (auto _ : state) {
        for (auto& avatar : avatars) avatar.rig->LateUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_FrameStepOf20RigsOf8Parts);

void BM_SetScaleHandOver32BonesIn8Parts(benchmark::State& state) {
    Engine::Engine engine;
    auto avatar = RigDemo::MakeAvatar("Avatar");
    for (int key = 1; key < 8; ++key) avatar.rig->CombineSkinned(RigDemo::Instantiate("Body.glb"), key);
    float factor = 1.0f;
    for (auto _ : state) {
        factor = factor > 1.3f ? 1.0f : factor + 0.01f;
        avatar.rig->SetScale(BoneScaleType::Hand, factor, factor, factor);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetScaleHandOver32BonesIn8Parts);

}  // namespace
