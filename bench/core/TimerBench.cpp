// One frame's tick with 10,000 live one-shot timers, and one engine frame with 10,000
// running repeating timers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/core/AllocationCounter.h"
#include "core/singleton/CoroutineHelper.h"
#include "core/timer/ModuleContext.h"
#include "core/timer/Timer.h"
#include "core/timer/TimerV2.h"
#include "platform/engine/Engine.h"

namespace {

using namespace Tamsel::Common;
constexpr int kTimers = 10000;
constexpr float kFrame = 1.0f / 30.0f;

void BM_OneShotTick(benchmark::State& state) {
    Tamsel::Engine::Engine engine;
    auto module = std::make_shared<LogicModule>();
    module->Init();
    ModuleContext::currentModule = module;
    int fired = 0;
    std::vector<std::unique_ptr<Timer>> timers;
    for (int i = 0; i < kTimers; ++i) timers.push_back(std::make_unique<Timer>(1e9f, Action([&fired] { ++fired; })));
    const auto before = Tamsel::Bench::AllocationCount();
    for (auto _ : state) {
        engine.Step(kFrame);
        module->Update();
    }
    Tamsel::Bench::ReportAllocations(state, before);
    ModuleContext::currentModule = nullptr;
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_OneShotTick)->Unit(benchmark::kMicrosecond);

// The engine frame alone, to tell its own cost from the timers'.
void BM_EmptyEngineFrame(benchmark::State& state) {
    Tamsel::Engine::Engine engine;
    const auto before = Tamsel::Bench::AllocationCount();
    for (auto _ : state) engine.Step(kFrame);
    Tamsel::Bench::ReportAllocations(state, before);
}
BENCHMARK(BM_EmptyEngineFrame)->Unit(benchmark::kMicrosecond);

// Arguments: the number of timers, and their interval: 0 (run every frame) or 1000 s (wait
// every frame). With no timers the frame still carries the per-frame helper, as a baseline.
void BM_RepeatingFrame(benchmark::State& state) {
    Tamsel::Engine::Engine engine;
    CoroutineHelper::Instance();
    int runs = 0;
    std::vector<std::shared_ptr<TimerV2>> timers;
    for (int i = 0; i < state.range(0); ++i) {
        timers.push_back(TimerV2::Create(0, Action([&runs] { ++runs; }), -1, static_cast<float>(state.range(1)))->Start());
    }
    engine.Step(kFrame);
    const auto before = Tamsel::Bench::AllocationCount();
    for (auto _ : state) engine.Step(kFrame);
    Tamsel::Bench::ReportAllocations(state, before);
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_RepeatingFrame)->Args({0, 0})->Args({kTimers, 0})->Args({kTimers, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace
