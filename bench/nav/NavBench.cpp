// A frame of 20 agents walking across a floor, turning as they go, and a frame of 20 tweens
// of local positions and rotations (the room's avatars and their HUDs).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWalkableArea.h"
#include "platform/tween/Tween.h"

namespace {

namespace Engine = Tamsel::Engine;
namespace Nav = Tamsel::Nav;
namespace Tweening = Tamsel::Tweening;
constexpr int kCount = 20;
constexpr float kFrame = 1.0f / 30.0f;

void BM_TwentyAgentsWalking(benchmark::State& state) {
    Engine::Engine engine;
    Engine::GameObject::Create("Floor")->AddComponent<Nav::NavWalkableArea>()->size = {40, 40};
    std::vector<std::shared_ptr<Nav::NavMeshAgent>> agents;
    for (int i = 0; i < kCount; ++i) {
        auto avatar = Engine::GameObject::Create("Avatar");
        // The agents start in a line at x = -15, one unit apart, from z = -10 for agent 0 to z = 9
        // for agent 19.
        avatar->transform().set_position({-15.0f, 0, -10.0f + i});
        agents.push_back(avatar->AddComponent<Nav::NavMeshAgent>());
    }
    int frame = 0;
    for (auto _ : state) {
        // Every agent turns back toward the far side whenever it has arrived.
        if (frame++ % 60 == 0) {
            // The frame count has already been raised by the test above: the first round sees 1,
            // and 1 / 60 = 0 sends the agents to x = 15; the next sees 61 and sends them to -15.
            // The z order is the reverse of the starting line (agent 0 goes from -10 to 10, agent
            // 19 from 9 to -9), so the first walks cross.
            for (int i = 0; i < kCount; ++i) {
                const float side = (frame / 60) % 2 == 0 ? 15.0f : -15.0f;
                agents[i]->SetDestination({side, 0, 10.0f - i});
            }
        }
        engine.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TwentyAgentsWalking);

void BM_TwentyTweensStepping(benchmark::State& state) {
    Engine::Engine engine;
    std::vector<std::shared_ptr<Engine::GameObject>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(Engine::GameObject::Create("Hud"));
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 15 == 0) {
            for (int i = 0; i < kCount; ++i) {
                auto& t = objects[i]->transform();
                // The rotation lasts 0.5 s, as long as the round itself, so it may still be alive
                // here. Killing first leaves each transform with just the two tweens started
                // below.
                Tweening::KillTweensOf(t);
                // The targets have to differ from round to round or nothing would move. The count
                // is 1, 16, 31, 46 at successive rounds, so the height goes 2, 1, 2, 1 and the
                // angle 90, 0, 270, 180.
                Tweening::LocalMoveTo(t, {0, 1.0f + (frame % 2), 0}, 0.25f)->SetEase(Tweening::Ease::Flash);
                Tweening::LocalRotateTo(t, glm::vec3(0, 90.0f * (frame % 4), 0), 0.5f);
            }
        }
        engine.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TwentyTweensStepping);

}  // namespace
