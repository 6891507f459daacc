// The main-thread dispatcher: closures posted from any thread run in the frame loop on the
// main thread, one at a time and in posting order, each inside the exception boundary; a
// proxy called by four host threads at once delivers every call, in each thread's order.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/host/InProcessHost.h"
#include "platform/host/MainThreadDispatcher.h"
#include "tests/host/PerThreadOrder.h"
#include "tests/support/FrameSteps.h"

namespace Tamsel::Java {
namespace {

using Engine::Console;
using Engine::LogType;

struct Dispatcher : ::testing::Test {
    Engine::Engine engine;
    MainThreadDispatcher& dispatcher = MainThreadDispatcher::Instance();
    std::vector<std::string> exceptions;

    void SetUp() override {
        dispatcher.ResetForTesting();
        dispatcher.Attach();
        Console::SetSink([](LogType, const std::string&) {});
        Console::Subscribe([this](const std::string& log, const std::string& stack, LogType type) {
            if (type == LogType::Exception) exceptions.push_back(log + " |" + stack);
        });
    }
    void TearDown() override {
        dispatcher.ResetForTesting();
        Console::Reset();
    }
};

TEST_F(Dispatcher, RunsClosuresInTheFrameLoopInPostingOrderPastOneThatThrows) {
    std::vector<int> ran;
    dispatcher.Post([&] { ran.push_back(1); });
    dispatcher.Post([] { throw std::runtime_error("closure failed"); });
    dispatcher.Post([&] {
        ran.push_back(3);
        dispatcher.Post([&] { ran.push_back(4); });  // waits for the next frame
    });
    EXPECT_TRUE(ran.empty());  // nothing runs at posting time
    engine.Step(1.0f / 30);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0], "closure failed |  at MainThreadDispatcher posted closure");
    engine.Step(1.0f / 30);
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(dispatcher.PendingCount(), 0u);
}

TEST_F(Dispatcher, OneSharedClosureMayBePostedManyTimes) {
    int runs = 0;
    const auto shared = std::make_shared<const MainThreadDispatcher::Closure>([&] { ++runs; });
    for (int i = 0; i < 3; ++i) dispatcher.Post(shared);
    EXPECT_EQ(dispatcher.RunPending(), 3u);
    EXPECT_EQ(runs, 3);
}

TEST_F(Dispatcher, KnowsTheMainThread) {
    EXPECT_TRUE(dispatcher.IsMainThread());
    bool elsewhere = true;
    std::thread([&] { elsewhere = dispatcher.IsMainThread(); }).join();
    EXPECT_FALSE(elsewhere);
}

TEST(DispatcherEngines, FollowsToTheNextEngineOnceAttachedThere) {
    auto& dispatcher = MainThreadDispatcher::Instance();
    dispatcher.ResetForTesting();
    int runs = 0;
    {
        Engine::Engine first;
        dispatcher.Attach();
        dispatcher.Post([&] { ++runs; });
        first.Step(1.0f / 30);
    }
    Engine::Engine second;
    dispatcher.Attach();
    dispatcher.Post([&] { ++runs; });
    second.Step(1.0f / 30);
    EXPECT_EQ(runs, 2);
    dispatcher.ResetForTesting();
}

// Four host threads call one proxy 1,000 times each; the handler posts each call, and the
// main loop sees all 4,000 on the main thread, each thread's calls in their order.
TEST_F(Dispatcher, HostThreadCallsArriveOnTheMainLoopInPerThreadOrder) {
    constexpr int kThreads = 4;
    constexpr int kCalls = 1000;
    Testing::PerThreadOrder order;
    InProcessHost host;
    auto proxy = std::static_pointer_cast<InProcessProxy>(
        host.CreateProxy("com.tamsel.app.unity.AndroidJavaProxyListener",
                         [&](const std::string& method, std::span<const JavaValue> args) {
                             const int64_t id = args[0].AsLong();  // on the host's thread: copy, post, return
                             dispatcher.Post([&order, id] { order.Arrive(id); });
                         }));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                proxy->Invoke("findSelfFocus", {JavaValue::Long(Testing::PerThreadOrder::Id(t, i))});
            }
        });
    }
    // The main loop runs while the host threads are still calling.
    EXPECT_TRUE(Testing::StepUntil(
        engine, [&] { return order.arrived == kThreads * kCalls; }, 5000));
    for (auto& t : threads) t.join();
    engine.Step(1.0f / 30);
    EXPECT_EQ(order.arrived, kThreads * kCalls);
    EXPECT_EQ(order.next.size(), static_cast<size_t>(kThreads));
    EXPECT_FALSE(order.wrong);
}

}  // namespace
}  // namespace Tamsel::Java
