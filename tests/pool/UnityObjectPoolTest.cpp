// The scene-object pool: clones of the origin, shut-down, and the parking object.
#include <gtest/gtest.h>

#include <memory>

#include "core/pool/PoolManager.h"
#include "core/pool/UnityObjectPool.h"
#include "platform/engine/Engine.h"

namespace Tamsel::Common {
namespace {

namespace Engine = Tamsel::Engine;

// A component that is copied with its object and counts its creation steps.
struct Spark : Engine::Component, Engine::ICloneableComponent {
    int power = 0;
    int awakes = 0;
    // Adds a new Spark to the clone and copies power alone. The clone's awakes starts at 0, so it
    // counts that clone's own creation and not the origin's.
    void CloneTo(Engine::GameObject& clone) const override { clone.AddComponent<Spark>()->power = power; }

protected:
    void Awake() override { ++awakes; }
};

class UnityObjectPoolTest : public ::testing::Test {
protected:
    // Runs after the member initialisers, so the engine and the origin already exist here. The
    // child is switched off to let a test see whether cloning keeps the inactive state.
    UnityObjectPoolTest() {
        origin->AddComponent<Spark>()->power = 3;
        auto child = Engine::GameObject::Create("Trail");
        child->SetParent(origin);
        child->SetActive(false);
    }
    // Declared before origin, so it is constructed first and destroyed last; the scene object
    // lives within the engine's lifetime.
    Engine::Engine engine;
    std::shared_ptr<Engine::GameObject> origin = Engine::GameObject::Create("Spark");
};

TEST_F(UnityObjectPoolTest, NewItemsAreClonesOfTheOrigin) {
    UnityObjectPool<> pool(origin);
    auto item = pool.Get();
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item, origin);
    EXPECT_EQ(item->name(), "Spark");
    auto spark = item->GetComponent<Spark>();
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->power, 3);
    // Exactly one Awake, from the component added while cloning. A value of 2 would mean that it
    // ran twice for this clone.
    EXPECT_EQ(spark->awakes, 1);
    auto trail = item->transform().Find("Trail");
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->activeSelf());

    pool.Release(item);
    EXPECT_EQ(pool.Get(), item);
    EXPECT_EQ(pool.countAll(), 1);
}

TEST_F(UnityObjectPoolTest, AfterDestroyFreeItemsAreGoneAndReleasedOnesAreDestroyed) {
    int releases = 0;
    UnityObjectPool<> pool(origin, nullptr, [&](const auto&) { ++releases; });
    auto free = pool.Get();
    auto out = pool.Get();
    pool.Release(free);
    // Releasing the first item has already run the callback, so the counter is reset to watch the
    // release after Destroy by itself.
    releases = 0;

    pool.Destroy();
    EXPECT_FALSE(free->IsAlive());
    EXPECT_EQ(pool.countInactive(), 0);

    pool.Release(out);
    EXPECT_FALSE(out->IsAlive());
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(pool.countInactive(), 0);
    // countAll counts the items ever made and does not drop when they are destroyed: two here,
    // three after the next Get.
    EXPECT_EQ(pool.countAll(), 2);
    // The pool still clones after shut-down.
    auto later = pool.Get();
    EXPECT_TRUE(Engine::IsAlive(later));
    EXPECT_EQ(pool.countAll(), 3);
}

TEST_F(UnityObjectPoolTest, PoolManagerHidesWhatIsParkedAndKeepsItAcrossLoads) {
    auto manager = PoolManager::Instance();
    auto parking = manager->gameObject();
    // An inactive parent makes its children inactive in the hierarchy, so parking an item hides it
    // without changing the item's own active flag.
    EXPECT_FALSE(parking->activeSelf());
    EXPECT_EQ(PoolManager::Instance(), manager);

    auto item = Engine::GameObject::Create("Parked");
    item->SetParent(parking);
    EXPECT_FALSE(item->activeInHierarchy());
    // Single mode replaces the loaded scene. The parked item has to survive through its parent,
    // since nothing else here marks it to be kept.
    engine.LoadScene("Next", Engine::LoadSceneMode::Single, nullptr);
    EXPECT_TRUE(item->IsAlive());
    EXPECT_TRUE(PoolManager::Exist());

    // A second manager destroys itself and leaves the first in place.
    auto duplicate = Engine::GameObject::Create("PoolManager");
    // The component destroys its object while it is being added, so the result of AddComponent is
    // not used; the checks go through the object pointer.
    duplicate->AddComponent<PoolManager>();
    EXPECT_FALSE(duplicate->IsAlive());
    EXPECT_EQ(PoolManager::Instance(), manager);
}

}  // namespace
}  // namespace Tamsel::Common
