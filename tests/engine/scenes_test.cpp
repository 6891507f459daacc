// Scene loads (single and additive), unloads, kept objects and finding components.
#include <gtest/gtest.h>

#include "platform/engine/FindObject.h"
#include "tests/engine/Recorder.h"

namespace Tamsel::Engine {
namespace {

// Runs scene loads, unloads, kept objects and the two lookup functions against an Engine local to
// each test. GameObject::Create takes no scene, so the moment of creation decides where an object
// lands: inside a load callback it becomes a root of the scene being loaded. Marker and
// SpecialMarker are empty components that give FindObjectOfType a base and a derived type to
// match.
class Marker : public Component {};
class SpecialMarker : public Marker {};

TEST(Scenes, SingleLoadReplacesScenesButKeepsMarkedObjects) {
    Engine engine;
    auto kept = GameObject::Create("kept");
    auto lost = GameObject::Create("lost");
    // Has to come before the load: a Single load destroys whatever has not been moved to the kept
    // scene by then.
    DontDestroyOnLoad(*kept);
    engine.RegisterScene("room", [](Scene&) { GameObject::Create("chair"); });

    auto room = engine.LoadScene("room", LoadSceneMode::Single);
    ASSERT_TRUE(room);
    EXPECT_TRUE(IsAlive(kept));
    EXPECT_FALSE(IsAlive(lost));
    EXPECT_EQ(engine.activeScene(), room);
    ASSERT_EQ(room->GetRootGameObjects().size(), 1u);
    EXPECT_EQ(room->GetRootGameObjects()[0]->name(), "chair");
    EXPECT_EQ(kept->scene(), engine.keptObjectsScene());
}

TEST(Scenes, AdditiveLoadAndUnload) {
    Engine engine;
    auto base = engine.LoadScene("base", LoadSceneMode::Single, [](Scene&) { GameObject::Create("floor"); });
    auto extra = engine.LoadScene("extra", LoadSceneMode::Additive, [](Scene&) { GameObject::Create("lamp"); });
    EXPECT_EQ(engine.loadedScenes().size(), 2u);
    EXPECT_EQ(engine.activeScene(), base) << "an additive load does not change the active scene";
    auto lamp = extra->GetRootGameObjects().at(0);
    EXPECT_TRUE(engine.UnloadScene(extra));
    EXPECT_FALSE(IsAlive(lamp));
    EXPECT_FALSE(extra->isLoaded());
    // The handle outlives the unload, so a second request can be made with it; it reports false
    // because the scene is no longer loaded.
    EXPECT_FALSE(engine.UnloadScene(extra));
    EXPECT_FALSE(engine.UnloadScene(base)) << "the last loaded scene stays";
    // The scenes above were not registered either, but brought their own builder. With neither,
    // the load returns an empty result.
    EXPECT_FALSE(engine.LoadScene("missing", LoadSceneMode::Additive));
}

TEST(Scenes, FindObjectOfTypeTakesDerivedTypesAndSkipsInactiveObjects) {
    Engine engine;
    auto hidden = GameObject::Create("hidden");
    hidden->AddComponent<SpecialMarker>();
    hidden->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    auto shown = GameObject::Create("shown");
    auto special = shown->AddComponent<SpecialMarker>();
    EXPECT_EQ(FindObjectOfType<Marker>(), special);
    auto keptObject = GameObject::Create("kept");
    auto keptMarker = keptObject->AddComponent<Marker>();
    DontDestroyOnLoad(*keptObject);
    // Leaves two candidates: the inactive SpecialMarker, which is still skipped, and the plain
    // Marker in the kept scene.
    DestroyImmediate(shown);
    EXPECT_EQ(FindObjectOfType<Marker>(), keptMarker) << "kept objects are searched too";
}

TEST(Scenes, FindActiveObjectTakesTheFirstActiveOneOfTheNameInLoadOrder) {
    EXPECT_EQ(FindActiveObject("Root"), nullptr) << "no engine";
    Engine engine;
    engine.LoadScene("base", LoadSceneMode::Single, [](Scene&) {
        auto shelf = GameObject::Create("Shelf");
        shelf->SetActive(false);
        GameObject::Create("Root")->SetParent(shelf);  // under an inactive parent
    });
    EXPECT_EQ(FindActiveObject("Root"), nullptr);
    std::shared_ptr<GameObject> nested, later;
    engine.LoadScene("extra", LoadSceneMode::Additive, [&](Scene&) {
        nested = GameObject::Create("Root");
        // Puts the first match below another object, so finding it before the root-level one shows
        // that the search descends into children on its way.
        nested->SetParent(GameObject::Create("Holder"));
        later = GameObject::Create("Root");
    });
    EXPECT_EQ(FindActiveObject("Root"), nested);
    DestroyImmediate(nested);
    EXPECT_EQ(FindActiveObject("Root"), later);
    DestroyImmediate(later);
    auto kept = GameObject::Create("Root");
    DontDestroyOnLoad(*kept);
    EXPECT_EQ(FindActiveObject("Root"), kept) << "kept objects are searched too";
    EXPECT_EQ(FindActiveObject("root"), nullptr) << "names match exactly";
}

TEST(Scenes, KeepingAChildKeepsItsRoot) {
    Engine engine;
    auto root = GameObject::Create("root");
    auto child = GameObject::Create("child");
    child->SetParent(root);
    // Only the child is marked, yet both objects must survive the Single load, because a hierarchy
    // is kept as a whole.
    DontDestroyOnLoad(*child);
    engine.LoadScene("next", LoadSceneMode::Single, nullptr);
    EXPECT_TRUE(IsAlive(root));
    EXPECT_TRUE(IsAlive(child));
}

}  // namespace
}  // namespace Tamsel::Engine
