// The whole start-up, from Init to the end event, on the demo content served by a loopback
// HTTPS content server, with a fresh bundle cache each run (so the base download happens and
// its question is answered). Frames step as the tests step them: 1/30 s of game time and a
// short sleep each. Reported per run: the wall time, the main thread's CPU time, the whole
// process's CPU time (the server's and the transfer threads' included) and the share of the
// wall time the main thread spends working rather than waiting for the network and frames.
#include <benchmark/benchmark.h>

#include <time.h>

#include "tests/hotupdate/StartupFixture.h"

namespace {

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class BenchStartup final : public Tamsel::Testing::StartupFixture {
public:
    void TestBody() override {}
};

void BM_WholeStartupOnTheDemoContent(benchmark::State& state) {
    double wall = 0, mainCpu = 0, processCpu = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchStartup run;
        run.SetUp();
        state.ResumeTiming();
        const double wall0 = Seconds(CLOCK_MONOTONIC);
        const double main0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
        const double process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        run.updater().Init();
        const bool ended = run.RunToEnd() && run.updater().isInit;
        wall += Seconds(CLOCK_MONOTONIC) - wall0;
        mainCpu += Seconds(CLOCK_THREAD_CPUTIME_ID) - main0;
        processCpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
        ++runs;
        state.PauseTiming();
        if (!ended) state.SkipWithError(("the start-up did not complete: " + run.updater().lastError).c_str());
        run.TearDown();
        state.ResumeTiming();
        if (!ended) break;
    }
    if (runs == 0) return;
    state.counters["wall_ms"] = wall / runs * 1e3;
    state.counters["main_cpu_ms"] = mainCpu / runs * 1e3;
    state.counters["process_cpu_ms"] = processCpu / runs * 1e3;
    state.counters["main_busy_share"] = wall > 0 ? mainCpu / wall : 0;
}
BENCHMARK(BM_WholeStartupOnTheDemoContent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
