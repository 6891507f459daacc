// The script host's hot paths: a call from C++ into a script entry point, a script listener
// called through the event centre, and a frame of 1,000 ticking script components.
#include <benchmark/benchmark.h>

#include "core/events/EventCenter.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "shell/scripthost/ILRuntimeMgr.h"

namespace {

using Tamsel::ILRuntimeMgr;

// Loading this text defines the entry point and registers the listener at once, while MakeTickers
// is only defined and creates nothing until it is called. The script bodies do a single addition
// each, so the cost measured is mostly that of getting into the script. The event number and the
// argument type must agree with the Broadcast call below.
constexpr const char* kAssembly = R"lua(
local H = Tamsel.Class("Tamsel.HotScripts.HotScript")
entered = 0
heard = 0
function H.EnterModule(id) entered = entered + id end
Tamsel.EventCenter.AddListener(424242, "Action<Int32>", function(n) heard = heard + n end)
Ticker = Tamsel.Class("Tamsel.HotScripts.Ticker", Engine.ScriptBehaviour)
function Ticker:Awake() self.ticks = 0 end
function Ticker:Update() self.ticks = self.ticks + 1 end
function MakeTickers(count)
    for i = 1, count do Engine.GameObject.New("Ticker" .. i):AddComponent(Ticker) end
end
)lua";

// Sets up a silent console, an engine and a loaded script host for one benchmark, and undoes it
// afterwards. The engine is a member declared before the host pointer, so it is ready when the
// constructor body loads the script and is destroyed after the destructor body has run.
struct Host {
    Host() {
        Tamsel::Engine::Console::SetSink([](Tamsel::Engine::LogType, const std::string&) {});
        host = ILRuntimeMgr::Instance();
        if (!host->LoadDebug(kAssembly)) std::abort();
    }
    ~Host() {
        // This object's hold on the script host is released first, then the event centre is reset
        // so that the listener registered by the script does not carry over into the next
        // benchmark.
        host.reset();
        Tamsel::Common::EventCenter::ResetForTesting();
        Tamsel::Engine::Console::Reset();
    }
    Tamsel::Engine::Engine engine;
    std::shared_ptr<ILRuntimeMgr> host;
};

void BM_EntryPointCall(benchmark::State& state) {
    Host h;
    for (auto _ : state) h.host->LoadModule(1);
}
BENCHMARK(BM_EntryPointCall);

void BM_ScriptListenerThroughEventCentre(benchmark::State& state) {
    Host h;
    for (auto _ : state) Tamsel::Common::EventCenter::Broadcast(424242, 1);
}
BENCHMARK(BM_ScriptListenerThroughEventCentre);

void BM_FrameWith1000ScriptComponents(benchmark::State& state) {
    Host h;
    auto domain = h.host->appdomain();
    std::string error;
    // This second piece of script calls a function defined by the first, which works because
    // MakeTickers is a global there and not a local. A failure aborts, as there would be no
    // components to measure.
    if (!domain->LoadAssembly("MakeTickers(1000)", "bench", error)) std::abort();
    h.engine.Step(1.0f / 30);  // their first frame runs Start
    for (auto _ : state) h.engine.Step(1.0f / 30);
    state.counters["components"] = 1000;
}
BENCHMARK(BM_FrameWith1000ScriptComponents)->Unit(benchmark::kMicrosecond);

}  // namespace
