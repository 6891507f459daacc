// Reuse order, factory and callbacks, and the refused second release of the plain pool.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/pool/ObjectPool.h"
#include "tests/events/ConsoleCapture.h"

namespace Tamsel::Common {
namespace {

using Tamsel::Engine::LogType;

// Takes items from a pool, gives them back and checks which object comes out next, how the
// counters move and which callbacks run. The pool creates an item when it has no free one and
// otherwise hands out a free one, so the tests compare shared pointers to tell reuse from
// creation. The active count behaves as created minus free.
struct Effect {
    int uses = 0;
};
using Item = std::shared_ptr<Effect>;

TEST(ObjectPool, MakesWhenEmptyAndReusesTheLastReleasedFirst) {
    ObjectPool<Effect> pool;
    auto a = pool.Get();
    EXPECT_EQ(pool.countAll(), 1);
    EXPECT_EQ(pool.countActive(), 1);
    auto b = pool.Get();
    pool.Release(a);
    // Free items behave as a stack: b went in last, so it comes out first, then a. No third item
    // is made, so countAll stays at 2.
    pool.Release(b);
    EXPECT_EQ(pool.countInactive(), 2);
    EXPECT_EQ(pool.countActive(), 0);

    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.countAll(), 2);
    EXPECT_EQ(pool.countInactive(), 0);
}

TEST(ObjectPool, FactoryOnlyWhenEmptyCallbacksOnEveryGetAndRelease) {
    std::vector<std::string> calls;
    // The use counter lives in the item, so "get 2" shows that the second Get handed out the same
    // object.
    ObjectPool<Effect> pool([&](const Item& e) { calls.push_back("get " + std::to_string(++e->uses)); },
                            [&](const Item&) { calls.push_back("release"); },
                            [&] {
                                calls.push_back("create");
                                return std::make_shared<Effect>();
                            });
    auto item = pool.Get();
    pool.Release(item);
    EXPECT_EQ(pool.Get(), item);
    EXPECT_THAT(calls, ::testing::ElementsAre("create", "get 1", "release", "get 2"));
}

TEST(ObjectPool, ASecondReleaseIsRefusedSoNoItemIsHandedOutTwice) {
    Tamsel::Testing::ConsoleCapture console;
    int releases = 0;
    ObjectPool<Effect> pool(nullptr, [&](const Item&) { ++releases; });
    auto item = pool.Get();
    pool.Release(item);
    pool.Release(item);
    pool.Release(nullptr);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(pool.countInactive(), 1);
    EXPECT_EQ(pool.countActive(), 0);
    // One error for the repeated release and one for the null pointer; neither reaches the release
    // callback.
    EXPECT_EQ(console.CountOf(LogType::Error), 2);
    // One call takes the single free item and the other has to create one. Had the repeated
    // release been stored, both would return the same pointer.
    EXPECT_NE(pool.Get(), pool.Get());
}

TEST(ObjectPool, WithoutTheCheckASecondReleaseIsKept) {
    ObjectPool<Effect> pool(nullptr, nullptr, nullptr, false);
    auto item = pool.Get();
    pool.Release(item);
    pool.Release(item);
    EXPECT_EQ(pool.countInactive(), 2);
    // One item was created but two entries are free, and 1 - 2 gives -1.
    EXPECT_EQ(pool.countActive(), -1);
}

TEST(ObjectPool, APooledObjectGivesItsItemBackOnce) {
    ObjectPool<Effect> pool;
    Item item;
    {
        auto pooled = pool.Get(item);
        EXPECT_EQ(pool.countActive(), 1);
        // After the move only the new handle owns the give-back. Dispose returns the item at once,
        // and neither destructor at the end of the block may return it again, so the free count
        // stays at 1.
        auto moved = std::move(pooled);
        moved.Dispose();
        EXPECT_EQ(pool.countInactive(), 1);
    }
    EXPECT_EQ(pool.countInactive(), 1);
    EXPECT_EQ(pool.Get(), item);
}

}  // namespace
}  // namespace Tamsel::Common
