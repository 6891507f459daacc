// The sprite loaders against built content on a loopback server, one of whose bundles is
// held back until the test lets it go: only the latest path's sprite is shown, and a sprite
// whose load was given back is never left on the element.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "core/content/ResManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/UIObjects.h"
#include "shell/ui/AsyncSpriteLoader_Image.h"
#include "shell/ui/AsyncSpriteLoader_SpriteRenderer.h"
#include "tests/catalog/support/ContentFixture.h"

namespace {

using Tamsel::AsyncSpriteLoader_Image;
using Tamsel::AsyncSpriteLoader_SpriteRenderer;
using Tamsel::Catalog::ContentCatalog;
using Tamsel::Common::ResManager;
using Tamsel::Common::Singleton;
namespace Engine = Tamsel::Engine;
namespace UI = Tamsel::UI;

constexpr const char* kA = "Assets/UI/a.png";
constexpr const char* kB = "Assets/UI/b.png";
constexpr const char* kSlow = "Assets/UI/slow.png";  // its bundle is held until Release()

// An image loader that counts the sprites that reach it.
class CountingLoader : public AsyncSpriteLoader_Image {
public:
    int loads = 0;

protected:
    // Counts before passing the sprite on, so the base class still shows it and loads tells how
    // many loads got this far.
    void OnSpriteLoad(const std::shared_ptr<Tamsel::Catalog::Sprite>& sprite) override {
        ++loads;
        AsyncSpriteLoader_Image::OnSpriteLoad(sprite);
    }
};

// Builds three bundles, a, b and held, and an object with an image. Tests add the loader
// themselves, so they choose whether the path is set before or after its first run.
class SpriteLoaderTest : public Tamsel::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // Every picture has a different size, so the size of the element alone tells which one was
        // loaded. The picture under UI_EN is the English form of a.png.
        Write("src/main/a/Assets/UI/a.png", Tamsel::Testing::PngHeader(10, 20));
        Write("src/main/a/Assets/UI_EN/a.png", Tamsel::Testing::PngHeader(70, 80));
        Write("src/main/b/Assets/UI/b.png", Tamsel::Testing::PngHeader(30, 40));
        Write("src/main/held/Assets/UI/slow.png", Tamsel::Testing::PngHeader(50, 60));
        const std::string catalog = Build("main", "main");
        // The bundle is moved out of www after the build, and the handler in ExtendServer reads it
        // from its new place once the gate is open.
        std::filesystem::rename(www() + "/main/held.bundle", path("held.bundle"));
        LoadCatalog(catalog);
        object = UI::CreateUIObject("Icon", nullptr, {});
        image = object->AddComponent<UI::Image>();
    }
    void TearDown() override {
        // Opens the gate first, so that a request still waiting in the handler does not hold up
        // the shutdown for as much as 20 seconds. The language is put back because it is set on
        // the class and would reach the next test.
        Release();
        ResManager::set_Lang("CN");
        Singleton<ResManager>::DestroyInstanceForTesting();
        ContentFixture::TearDown();
    }
    void ExtendServer(httplib::Server& server) override {
        const std::string held = path("held.bundle");
        server.Get("/main/held.bundle", [this, held](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(gateMutex_);
            // The predicate lets a request through at once if the gate was opened before it came,
            // and guards against spurious wake-ups. After 20 seconds the file is sent even if the
            // gate is still closed, so a failing test cannot hang here.
            gate_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
            std::ifstream in(held, std::ios::binary);
            res.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "application/octet-stream");
        });
    }
    // Lets the held bundle go.
    void Release() {
        {
            // The flag changes under the mutex the handler waits with, so the wake-up cannot fall
            // between its check and its sleep. The gate is never closed again, so calling this
            // twice, as a test and then TearDown do, is harmless.
            std::lock_guard lock(gateMutex_);
            open_ = true;
        }
        gate_.notify_all();
    }
    // A loaded sprite is named after its path, so tests can compare this directly with kA or kB.
    std::string Shown() const { return image->sprite ? image->sprite->name : "(none)"; }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_.Step(1.0f / 30);
    }

    std::shared_ptr<Engine::GameObject> object;
    std::shared_ptr<UI::Image> image;
    std::mutex gateMutex_;
    std::condition_variable gate_;
    bool open_ = false;
};

TEST_F(SpriteLoaderTest, SamePathLoadsOnceAndEmptyPathReleasesWithoutANewLoad) {
    auto loader = object->AddComponent<CountingLoader>();
    engine_.Step(1.0f / 30);  // first run: an empty path loads nothing
    EXPECT_EQ(loader->loadHandler(), nullptr);
    loader->set_SpritePath(kA);
    const auto handle = loader->loadHandler();
    loader->set_SpritePath(kA);
    // The same handle proves that setting an equal path started no second load.
    EXPECT_EQ(loader->loadHandler(), handle);
    ASSERT_TRUE(StepsUntil([&] { return handle->IsComplete(); }));
    EXPECT_EQ(loader->loads, 1);
    EXPECT_EQ(Shown(), kA);
    EXPECT_EQ(image->uiRect()->size, glm::vec2(10, 20));  // the native size

    // The handle kept by the test outlives the loader's own, so it can still be asked whether it
    // was released.
    loader->set_SpritePath("");
    EXPECT_EQ(loader->loadHandler(), nullptr);
    EXPECT_TRUE(handle->IsRelease());
    EXPECT_EQ(Shown(), "(none)");  // its load was given back: never drawn again
    // Nothing is tracked any more, so the release also reached the catalog.
    EXPECT_EQ(ContentCatalog::Instance().trackedCount(), 0u);
    Frames(3);
    EXPECT_EQ(loader->loads, 1);
}

// A path set early starts a load at once, and the first run then starts another and gives the
// first back.
TEST_F(SpriteLoaderTest, PathSetBeforeTheFirstRunIsLoadedAgainThenOnlyOnce) {
    auto loader = object->AddComponent<CountingLoader>();
    loader->set_SpritePath(kA);
    const auto first = loader->loadHandler();
    ASSERT_NE(first, nullptr);
    engine_.Step(1.0f / 30);  // first run: the path is loaded again
    const auto second = loader->loadHandler();
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->IsRelease());
    // Waits for both loads, so that a late report from the released one would show up in the
    // count.
    ASSERT_TRUE(StepsUntil([&] { return first->IsComplete() && second->IsComplete(); }));
    EXPECT_EQ(loader->loads, 1);
    EXPECT_EQ(Shown(), kA);
}

TEST_F(SpriteLoaderTest, OnlyTheLatestPathIsShownWhateverOrderLoadsComplete) {
    auto loader = object->AddComponent<CountingLoader>();
    engine_.Step(1.0f / 30);
    loader->set_SpritePath(kSlow);  // held back
    // Kept here because the loader drops its handle on the next path change.
    const auto slow = loader->loadHandler();
    Frames(3);
    loader->set_SpritePath(kB);
    const auto b = loader->loadHandler();
    ASSERT_TRUE(StepsUntil([&] { return b->IsComplete(); }));
    EXPECT_FALSE(slow->IsComplete());  // b overtook it
    EXPECT_EQ(Shown(), kB);
    Release();
    ASSERT_TRUE(StepsUntil([&] { return slow->IsComplete(); }));
    Frames(3);
    EXPECT_EQ(Shown(), kB);
    EXPECT_EQ(loader->loads, 1);
    // The bundle did arrive, but its load had been given back by then, so it ends without success
    // and OnSpriteLoad is not called.
    EXPECT_FALSE(slow->IsSuccess());  // given back on arrival
    EXPECT_EQ(ContentCatalog::Instance().trackedCount(), 1u);

    // A quick run of changes: only the last one arrives.
    for (const char* path : {kA, kSlow, kA, kB, kA}) loader->set_SpritePath(path);
    // The path kA occurs three times in the run, so the handle, not the path, tells the last load
    // from the earlier ones.
    const auto last = loader->loadHandler();
    EXPECT_EQ(Shown(), "(none)");  // b was given back with the first change
    ASSERT_TRUE(StepsUntil([&] { return last->IsComplete(); }));
    Frames(5);
    EXPECT_EQ(Shown(), kA);
    // One for b and one for the last kA; the four loads before it were replaced and never reached
    // OnSpriteLoad.
    EXPECT_EQ(loader->loads, 2);
    EXPECT_EQ(ContentCatalog::Instance().trackedCount(), 1u);
}

// The image is empty because a.png was given back when the path changed, not because the failure
// cleared it. The count stays at 1, so a failed load does not reach OnSpriteLoad.
TEST_F(SpriteLoaderTest, FailedLoadShowsNothingNewAndCallsNothing) {
    auto loader = object->AddComponent<CountingLoader>();
    engine_.Step(1.0f / 30);
    loader->set_SpritePath(kA);
    ASSERT_TRUE(StepsUntil([&] { return loader->loadHandler()->IsComplete(); }));
    loader->set_SpritePath("Assets/UI/none.png");
    ASSERT_TRUE(StepsUntil([&] { return loader->loadHandler()->IsComplete(); }));
    EXPECT_EQ(loader->loads, 1);
    EXPECT_EQ(Shown(), "(none)");
    EXPECT_NE(console_.find("error: Failed to load Assets/UI/none.png"), std::string::npos) << console_;
}

TEST_F(SpriteLoaderTest, NativeSizeOnEachLoadLanguageAddressAndDestroy) {
    auto loader = object->AddComponent<CountingLoader>();
    engine_.Step(1.0f / 30);
    struct Case {
        const char* lang;
        const char* path;
        bool nativeSize;
        glm::vec2 size;
    };
    // The rows build on each other with one loader, and each changes the path, since an equal path
    // would load nothing. The last row shows b.png without native size, so the element keeps the
    // 70 x 80 left by the row before.
    const Case cases[] = {{"CN", kA, true, {10, 20}},
                          {"CN", kB, true, {30, 40}},
                          {"EN", kA, true, {70, 80}},  // the language's own picture
                          {"CN", kB, false, {70, 80}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The language is set before the path, because it decides which picture the new load
        // fetches.
        ResManager::set_Lang(c.lang);
        loader->autoSetNativeSize = c.nativeSize;
        loader->set_SpritePath(c.path);
        ASSERT_TRUE(StepsUntil([&] { return loader->loadHandler()->IsComplete(); }));
        EXPECT_EQ(image->uiRect()->size, c.size);
    }
    const auto handle = loader->loadHandler();
    // Destroying the loader gives its load back and takes the sprite off the image, which itself
    // lives on.
    Engine::DestroyImmediate(loader);
    EXPECT_TRUE(handle->IsRelease());
    EXPECT_EQ(Shown(), "(none)");
    EXPECT_EQ(ContentCatalog::Instance().trackedCount(), 0u);
}

TEST_F(SpriteLoaderTest, SpriteRendererFormShowsAndClears) {
    auto renderer = object->AddComponent<UI::SpriteRenderer>();
    auto loader = object->AddComponent<AsyncSpriteLoader_SpriteRenderer>();
    loader->set_SpritePath(kB);
    engine_.Step(1.0f / 30);
    // The handle is read after the first step because the first run replaces the load that
    // set_SpritePath started.
    ASSERT_TRUE(StepsUntil([&] { return loader->loadHandler()->IsComplete(); }));
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->name, kB);
    EXPECT_EQ(renderer->sprite->size, glm::vec2(30, 40));

    // A sprite the scripts put there themselves stays when the loader's load is given back.
    auto own = std::make_shared<UI::Sprite>();
    renderer->sprite = own;
    loader->set_SpritePath("");
    // The loader clears the renderer only while its own sprite is on it; clearing without that
    // check would wipe what a script had put there.
    EXPECT_EQ(renderer->sprite, own);
}

}  // namespace
