// Broadcast cost to 1, 10 and 100 listeners, and what it allocates.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/core/AllocationCounter.h"
#include "core/events/EventCenter.h"
#include "platform/engine/Console.h"

namespace {

using namespace Tamsel::Common;

// The handlers do next to nothing, so the time measured is that of the dispatch. The sum gives
// them a visible effect that the benchmarks read at the end.
struct Listener {
    int sum = 0;
    void OnNothing() { ++sum; }
    void OnTwo(int a, int b) { sum += a + b; }
    void OnBase(std::shared_ptr<Listener> other) { sum += other ? 1 : 0; }
};
// Names Listener as a base the event code may deliver this type as, which the handlers of event 3
// depend on.
struct Derived : Listener {
    using EventBases = std::tuple<Listener>;
};

// Registers `count` listeners, each on its own object, with the console silenced.
template <class Register>
std::vector<Listener> Listeners(int count, Register&& add) {
    // Drops the listeners of an earlier run first: their objects died with that run's vector, and
    // a broadcast would call into freed memory.
    EventCenter::ResetForTesting();
    Tamsel::Engine::Console::SetSink([](Tamsel::Engine::LogType, const std::string&) {});
    // Sized once and not grown afterwards, because add registers the address of each element.
    // Returning the vector hands over the same storage, so those addresses stay valid in the
    // caller.
    std::vector<Listener> listeners(static_cast<size_t>(count));
    for (auto& l : listeners) add(l);
    return listeners;
}

void BM_BroadcastNoArguments(benchmark::State& state) {
    auto listeners = Listeners(static_cast<int>(state.range(0)), [](Listener& l) {
        EventCenter::AddListener(1, Action(&l, &Listener::OnNothing, "OnNothing"));
    });
    // One broadcast before the count is taken, so that anything set up on first use is not charged
    // to the loop.
    EventCenter::Broadcast(1);
    const auto before = Tamsel::Bench::AllocationCount();
    for (auto _ : state) EventCenter::Broadcast(1);
    Tamsel::Bench::ReportAllocations(state, before);
    benchmark::DoNotOptimize(listeners.front().sum);
}
BENCHMARK(BM_BroadcastNoArguments)->Arg(1)->Arg(10)->Arg(100);

void BM_BroadcastTwoInts(benchmark::State& state) {
    auto listeners = Listeners(static_cast<int>(state.range(0)), [](Listener& l) {
        // The delegate's argument types match the two ints broadcast below.
        EventCenter::AddListener(2, Delegate<int, int>(&l, &Listener::OnTwo, "OnTwo"));
    });
    EventCenter::Broadcast(2, 1, 2);
    const auto before = Tamsel::Bench::AllocationCount();
    int i = 0;
    // The first argument changes on each pass, so the calls are not all alike.
    for (auto _ : state) EventCenter::Broadcast(2, ++i, 2);
    Tamsel::Bench::ReportAllocations(state, before);
    benchmark::DoNotOptimize(listeners.front().sum);
}
BENCHMARK(BM_BroadcastTwoInts)->Arg(1)->Arg(10)->Arg(100);

// A derived record to listeners of its base: each call converts the shared pointer.
void BM_BroadcastToBaseListeners(benchmark::State& state) {
    auto listeners = Listeners(static_cast<int>(state.range(0)), [](Listener& l) {
        EventCenter::AddListener(3, Delegate<std::shared_ptr<Listener>>(&l, &Listener::OnBase, "OnBase"));
    });
    // Created once outside the loop, so its own allocation is not counted; what remains is the
    // cost of passing the pointer on.
    const auto payload = std::make_shared<Derived>();
    EventCenter::Broadcast(3, payload);
    const auto before = Tamsel::Bench::AllocationCount();
    for (auto _ : state) EventCenter::Broadcast(3, payload);
    Tamsel::Bench::ReportAllocations(state, before);
    benchmark::DoNotOptimize(listeners.front().sum);
}
BENCHMARK(BM_BroadcastToBaseListeners)->Arg(10);

}  // namespace
