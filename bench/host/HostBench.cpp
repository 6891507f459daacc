// One host call with a String argument and a String result through each back end, and the
// main-thread dispatcher's latency from a post on another thread to the closure running on a
// main loop that polls without pause.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/host/InProcessHost.h"
#include "platform/host/MainThreadDispatcher.h"
#include "platform/host/jni/JniBridge.h"

namespace {

using namespace Tamsel::Java;

const std::string kText = "kSceneConfigsKey_HttpUrl";

// The in-process counterpart of com.tamsel.testhost.Echo.
class Echo final : public HostObject {
public:
    const std::string& className() const override { return name_; }
    JavaValue Call(std::string_view method, JavaType, std::span<const JavaValue> args) override {
        if (method != "echo") throw JavaException("java.lang.NoSuchMethodError", std::string(method));
        return args[0];
    }

private:
    std::string name_ = "com.tamsel.testhost.Echo";
};

void BM_StringCallInProcess(benchmark::State& state) {
    InProcessHost host;
    host.RegisterClass("com.tamsel.testhost.Echo", [] { return std::make_shared<Echo>(); });
    const auto echo = host.Create("com.tamsel.testhost.Echo");
    for (auto _ : state) benchmark::DoNotOptimize(echo->CallString("echo", kText));
}
BENCHMARK(BM_StringCallInProcess);

void BM_StringCallJni(benchmark::State& state) {
    const auto jvm = JniBridge::Start({{JniBridge::TestHostJar()}, {}});
    const auto echo = jvm->Create("com.tamsel.testhost.Echo");
    for (auto _ : state) benchmark::DoNotOptimize(echo->CallString("echo", kText));
}
BENCHMARK(BM_StringCallJni);

// A closure posted by another thread, from the moment Post is called to the moment it runs.
void BM_DispatcherPostToRun(benchmark::State& state) {
    auto& dispatcher = MainThreadDispatcher::Instance();
    std::atomic<int> go{0};
    std::atomic<bool> stop{false};
    std::atomic<int64_t> postedAt{0};
    std::atomic<bool> ran{false};
    std::thread poster([&] {
        int seen = 0;
        while (!stop.load()) {
            const int wanted = go.load();
            if (wanted == seen) continue;
            seen = wanted;
            postedAt.store(std::chrono::steady_clock::now().time_since_epoch().count());
            dispatcher.Post([&] { ran.store(true); });
        }
    });
    int round = 0;
    for (auto _ : state) {
        ran.store(false);
        go.store(++round);
        while (!ran.load()) dispatcher.RunPending();
        const int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
        state.SetIterationTime(static_cast<double>(now - postedAt.load()) * 1e-9);
    }
    stop.store(true);
    poster.join();
}
BENCHMARK(BM_DispatcherPostToRun)->UseManualTime();

// Post and run on one thread: the dispatcher's own cost per closure.
void BM_DispatcherPostAndRun(benchmark::State& state) {
    auto& dispatcher = MainThreadDispatcher::Instance();
    int runs = 0;
    const auto closure = std::make_shared<const MainThreadDispatcher::Closure>([&] { ++runs; });
    for (auto _ : state) {
        dispatcher.Post(closure);
        dispatcher.RunPending();
    }
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_DispatcherPostAndRun);

}  // namespace
