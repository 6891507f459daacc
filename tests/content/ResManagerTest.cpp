// The content loader over built content: callbacks, releases, failures and languages.
#include <gtest/gtest.h>

#include "core/content/ResManager.h"
#include "tests/catalog/support/ContentFixture.h"

namespace {

using namespace Tamsel::Common;
using Tamsel::Catalog::SceneInstance;
using Tamsel::Catalog::Sprite;
using Tamsel::Catalog::TextAsset;
using Tamsel::Catalog::Texture2D;
namespace Engine = Tamsel::Engine;

// Drives the content loader over one built bundle holding texts, images, a template and a scene.
// Each test starts a load, steps until the handle is complete, then compares the callbacks, the
// handle's flags and the log. The loader passes its handles back at once, and the callbacks come
// later, or inside WaitForCompletion when a test waits in place. Language, log callback and loader
// instance are shared across tests, so TearDown resets them all.
class ResManagerTest : public Tamsel::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The two flags differ in width, 1 for the base image and 2 for the English one, so a
        // loaded width tells which file was used.
        Write("src/main/ui/Assets/UI/flag.png", Tamsel::Testing::PngHeader(1, 1));
        Write("src/main/ui/Assets/UI_EN/flag.png", Tamsel::Testing::PngHeader(2, 2));
        Write("src/main/ui/Assets/UI/name.txt", "base");
        Write("src/main/ui/Assets/UI_EN/name.txt", "english");
        Write("src/main/ui/Assets/lamp.template", R"({"name": "Lamp", "children": [{"name": "Bulb"}]})");
        Write("src/main/ui/Assets/room.scene", R"({"name": "Room", "objects": [{"name": "Floor"}]})");
        LoadCatalog(Build("main", "main"));
        // Each line starts with its level, which is why the tests search for texts such as "5
        // Error::LoadHandle".
        UnityLogHelper::nativeLogCallback = [this](int level, const std::string&, const std::string& text) {
            host_ += std::to_string(level) + " " + text + "\n";
        };
    }
    void TearDown() override {
        // The language is static and the redirect test ends with EN, so it goes back to the
        // default before another test loads images.
        ResManager::set_Lang("CN");
        UnityLogHelper::ResetForTesting();
        Singleton<ResManager>::DestroyInstanceForTesting();
        ContentFixture::TearDown();
    }
    // Works for any handle type with IsComplete. It gives false when the steps run out, so callers
    // wrap it in ASSERT_TRUE.
    template <class H>
    bool Complete(const H& handle) {
        return StepsUntil([&] { return handle->IsComplete(); });
    }
    ResManager& res() { return ResManager::Instance(); }
    std::string host_;
};

TEST_F(ResManagerTest, AssetArrivesThroughItsSuccessCallback) {
    std::string text;
    auto handle = res().LoadAssetAsync<TextAsset>("Assets/UI/name.txt", [&](std::shared_ptr<TextAsset> a) { text = a->text(); });
    // The load is still open when the call returns, so a caller has its handle before the callback
    // fires.
    EXPECT_FALSE(handle->IsComplete());
    ASSERT_TRUE(Complete(handle));
    EXPECT_TRUE(handle->IsSuccess());
    EXPECT_EQ(text, "base");
    EXPECT_EQ(handle->result()->text(), "base");
    EXPECT_FLOAT_EQ(handle->Progress(), 1.0f);
    EXPECT_TRUE(res().IsAssetExist("Assets/UI/name.txt"));
    EXPECT_FALSE(res().IsAssetExist("Assets/UI/none.txt"));

    res().Release(handle);
    // A second release must not give the load back again, as that would take away a count held by
    // someone else.
    res().Release(handle);  // at most once
    EXPECT_TRUE(handle->IsRelease());
    EXPECT_FALSE(handle->OpHandle()->IsValid());
    EXPECT_EQ(handle->result(), nullptr);  // none, never a stale asset
    EXPECT_NE(host_.find("5 Error::LoadHandle asset is release: Assets/UI/name.txt"), std::string::npos) << host_;
    EXPECT_NE(host_.find("5 Error::LoadHandle asset is invalid: Assets/UI/name.txt"), std::string::npos) << host_;
}

TEST_F(ResManagerTest, LanguageRedirectsOnlySpritesAndTextures) {
    struct Case {
        const char* lang;
        bool sprite;  // else texture
        int width;
    };
    // EN finds the image under UI_EN. VN has no folder of its own and falls back to the base
    // image. The default check is case-sensitive, so "cn" is not the default language, yet it too
    // ends with the base image.
    const Case images[] = {{"EN", true, 2}, {"EN", false, 2}, {"CN", true, 1}, {"cn", true, 1}, {"VN", false, 1}};
    for (const auto& c : images) {
        SCOPED_TRACE(std::string(c.lang) + (c.sprite ? " sprite" : " texture"));
        ResManager::set_Lang(c.lang);
        EXPECT_EQ(ResManager::IsDefaultLang(), std::string(c.lang) == "CN");
        int width = 0;
        if (c.sprite) {
            auto h = res().LoadAssetAsync<Sprite>("Assets/UI/flag.png", [&](std::shared_ptr<Sprite> s) { width = s->texture()->width(); });
            ASSERT_TRUE(Complete(h));
        } else {
            auto h = res().LoadAssetAsync<Texture2D>("Assets/UI/flag.png", [&](std::shared_ptr<Texture2D> t) { width = t->width(); });
            ASSERT_TRUE(Complete(h));
        }
        EXPECT_EQ(width, c.width);
    }
    ResManager::set_Lang("EN");
    // An English name.txt exists beside the base one, so getting "base" shows that texts are not
    // redirected.
    auto text = res().LoadAssetAsync<TextAsset>("Assets/UI/name.txt");
    ASSERT_TRUE(Complete(text));
    EXPECT_EQ(text->result()->text(), "base");
    // Every "Assets/UI/" in the address is replaced, not just the first.
    EXPECT_EQ(ResManager::LanguageAddress("Assets/UI/a/Assets/UI/b", "EN"), "Assets/UI_EN/a/Assets/UI_EN/b");
}

TEST_F(ResManagerTest, LoadCanBeWaitedForOnTheCallingThread) {
    struct Case {
        const char* key;
        bool success;
        const char* text;
    };
    const Case cases[] = {{"Assets/UI/name.txt", true, "base"}, {"Assets/none.txt", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::string text;
        int failed = 0;
        // The callbacks refer to text and failed, which live for one round of the loop, so the
        // load has to finish within it.
        auto handle = res().LoadAssetAsync<TextAsset>(
            c.key, [&](std::shared_ptr<TextAsset> a) { text = a->text(); }, [&] { ++failed; });
        // No frame runs: the bundle is fetched and opened, and the callbacks run, in place.
        auto asset = handle->OpHandle()->WaitForCompletion();
        // No StepsUntil comes before this check; the wait alone must have completed the handle.
        EXPECT_TRUE(handle->IsComplete());
        EXPECT_EQ(handle->IsSuccess(), c.success);
        EXPECT_EQ(text, c.text);
        // One outcome, one callback: a success leaves failed at 0, a failure raises it to 1 and
        // leaves text empty.
        EXPECT_EQ(failed, c.success ? 0 : 1);
        EXPECT_EQ(asset != nullptr, c.success);
        handle->OpHandle()->WaitForCompletion();  // complete already: nothing runs twice
        EXPECT_EQ(failed, c.success ? 0 : 1);
        res().Release(handle);
    }
}

TEST_F(ResManagerTest, ReleaseBeforeCompletionCallsNothingAndGivesTheLoadBack) {
    int calls = 0;
    auto handle = res().LoadAssetAsync<TextAsset>(
        "Assets/UI/name.txt", [&](std::shared_ptr<TextAsset>) { ++calls; }, [&] { ++calls; });
    // The handle counts as released at once, but the load beneath it still runs to its end. The
    // test therefore waits for completion before it checks that neither callback ran.
    handle->Release();
    ASSERT_TRUE(Complete(handle));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(handle->IsRelease());
    EXPECT_FALSE(handle->IsSuccess());
    EXPECT_FALSE(handle->OpHandle()->IsValid());
    // The catalog tracks no operation any more, so the early release did not leave the load
    // behind.
    EXPECT_EQ(Tamsel::Catalog::ContentCatalog::Instance().trackedCount(), 0u);
}

TEST_F(ResManagerTest, FailedAssetStaysUnreleasedFailedInstanceEndsReleased) {
    int failed = 0;
    // A null success callback is allowed. After a failure the asset handle still waits for its
    // caller to release it, while the instance handle below has already released itself.
    auto asset = res().LoadAssetAsync<TextAsset>("Assets/none.txt", nullptr, [&] { ++failed; });
    auto instance = res().LoadInstanceObjAsync("Assets/none.template", nullptr, [&] { ++failed; });
    ASSERT_TRUE(Complete(asset) && Complete(instance));
    EXPECT_EQ(failed, 2);
    EXPECT_FALSE(asset->IsSuccess());
    EXPECT_FALSE(asset->IsRelease());
    EXPECT_FALSE(instance->IsSuccess());
    EXPECT_TRUE(instance->IsRelease());
    EXPECT_NE(host_.find("5 Assets/none.txt is valid."), std::string::npos) << host_;
    EXPECT_NE(console_.find("error: Failed to load Assets/none.txt"), std::string::npos) << console_;
    EXPECT_EQ(host_.find("Failed to load"), std::string::npos);  // the console line is not forwarded
}

TEST_F(ResManagerTest, InstanceIsMadeAndDestroyedOnRelease) {
    std::shared_ptr<Engine::GameObject> made;
    // Keeping the pointer in made holds the object's memory past its destruction, so IsAlive can
    // still be asked after the release.
    auto handle = res().LoadInstanceObjAsync("Assets/lamp.template", [&](std::shared_ptr<Engine::GameObject> go) { made = go; });
    ASSERT_TRUE(Complete(handle));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->transform().GetChild(0)->name(), "Bulb");
    res().ReleaseInstance(handle);
    // One engine step lets the destruction take effect before the check.
    engine_.Step(0.03f);
    EXPECT_FALSE(made->IsAlive());
}

TEST_F(ResManagerTest, SceneLoadsAdditivelyAndUnloads) {
    Engine::GameObject::Create("Keeper");
    bool loaded = false;
    // The flag turns true only if the load succeeded and the instance really holds a scene.
    auto scene = res().LoadSceneAsync("Assets/room.scene", Engine::LoadSceneMode::Additive,
                                      [&](bool ok, SceneInstance instance) { loaded = ok && instance.Scene; });
    ASSERT_TRUE(Complete(scene));
    EXPECT_TRUE(loaded);
    ASSERT_TRUE(engine_.FindScene("Room"));
    bool unloaded = false;
    auto unload = res().UnLoadSceneAsync(scene, Tamsel::Catalog::UnloadSceneOptions::None, true, [&](bool ok) { unloaded = ok; });
    // The unload handle carries the scene's own name, "Room", not the address it was loaded from.
    EXPECT_EQ(unload->resName, "Room");
    ASSERT_TRUE(Complete(unload));
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(engine_.FindScene("Room"), nullptr);

    // Starts as true, so a false at the end proves that the callback ran. Scenes report failure
    // through this one callback, where assets have a separate one.
    bool missingOk = true;
    auto missing = res().LoadSceneAsync("Assets/none.scene", Engine::LoadSceneMode::Additive, [&](bool ok, SceneInstance) { missingOk = ok; });
    ASSERT_TRUE(Complete(missing));
    EXPECT_FALSE(missingOk);
    EXPECT_NE(console_.find("Failed to load SCENE Assets/none.scene"), std::string::npos);
}

}  // namespace
