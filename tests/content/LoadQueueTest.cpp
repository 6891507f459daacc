// The load queue: one load at a time, shared addresses, recovery from failures.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/content/LoadQueue.h"
#include "core/content/ResManager.h"
#include "tests/catalog/support/ContentFixture.h"

namespace {

using namespace Tamsel::Common;
using Tamsel::Catalog::TextAsset;

// Runs a queue of asynchronous loads over the resource manager and checks order, sharing and
// recovery. The load function given to the queue starts one load and returns its handle, and the
// callback it receives carries the asset back to the queue. The tests record what was loaded and
// delivered, and step until the queue is idle before they look. That wait matters, because the
// lambdas refer to locals of the test.
class LoadQueueTest : public Tamsel::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Write("src/main/b/a.txt", "A");
        Write("src/main/b/b.txt", "B");
        LoadCatalog(Build("main", "main"));
    }
    void TearDown() override {
        Singleton<ResManager>::DestroyInstanceForTesting();
        ContentFixture::TearDown();
    }
};

TEST_F(LoadQueueTest, LoadsInOrderOnceEachAndKeepsEveryCallback) {
    std::vector<std::string> loads, got;
    int inFlight = 0, maxInFlight = 0;
    LoadQueue<TextAsset> queue([&](const std::string& path, LoadQueue<TextAsset>::Callback callback) {
        loads.push_back(path);
        maxInFlight = std::max(maxInFlight, ++inFlight);
        // The inner lambda copies callback, a parameter that is gone by the time the load
        // completes.
        return ResManager::Instance().LoadAssetAsync<TextAsset>(
            path,
            [&, callback](std::shared_ptr<TextAsset> asset) {
                // The count drops before the callback runs; if the callback led straight to the
                // next load, the order reversed would record 2 in flight.
                --inFlight;
                callback(asset);
            },
            [&] { --inFlight; });
    });
    queue.Enqueue("a.txt", [&](std::shared_ptr<TextAsset> a) { got.push_back("1:" + a->text()); });
    EXPECT_EQ(loads, std::vector<std::string>{"a.txt"});  // the first load starts at once
    // A failed load skips this callback, and the queue must still go on to b.txt.
    queue.Enqueue("missing.txt", [&](std::shared_ptr<TextAsset>) { got.push_back("never"); });
    queue.Enqueue("b.txt", [&](std::shared_ptr<TextAsset> a) { got.push_back("2:" + a->text()); });
    // a.txt is still loading, so this request joins it. It adds no entry to loads, and "3:A"
    // arrives ahead of "2:B" although it was queued later.
    queue.Enqueue("a.txt", [&](std::shared_ptr<TextAsset> a) { got.push_back("3:" + a->text()); });
    ASSERT_TRUE(StepsUntil([&] { return !queue.isLoading(); }));
    EXPECT_EQ(loads, (std::vector<std::string>{"a.txt", "missing.txt", "b.txt"}));
    EXPECT_EQ(got, (std::vector<std::string>{"1:A", "3:A", "2:B"}));
    EXPECT_EQ(maxInFlight, 1);
    EXPECT_EQ(queue.waitingCount(), 0u);

    queue.Enqueue("a.txt", [&](std::shared_ptr<TextAsset> a) { got.push_back("4:" + a->text()); });  // loads again
    ASSERT_TRUE(StepsUntil([&] { return !queue.isLoading(); }));
    EXPECT_EQ(got.back(), "4:A");
}

TEST_F(LoadQueueTest, ThrowingLoadFunctionDoesNotStopTheQueue) {
    std::vector<std::string> got;
    LoadQueue<TextAsset> queue([&](const std::string& path, LoadQueue<TextAsset>::Callback callback) {
        if (path == "bad") throw std::runtime_error("no loader for bad");
        return ResManager::Instance().LoadAssetAsync<TextAsset>(path, callback);
    });
    // The queue is idle, so the load function throws during this very call. The exception must
    // stay inside the queue, or the test would end here.
    queue.Enqueue("bad", nullptr);
    queue.Enqueue("b.txt", [&](std::shared_ptr<TextAsset> a) { got.push_back(a->text()); });
    ASSERT_TRUE(StepsUntil([&] { return !queue.isLoading(); }));
    EXPECT_EQ(got, std::vector<std::string>{"B"});
    EXPECT_EQ(queue.waitingCount(), 0u);
}

}  // namespace
