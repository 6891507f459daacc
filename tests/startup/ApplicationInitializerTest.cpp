// The start-up hooks: the sprite atlas and text sprite asset providers over content made in
// code, their addresses and name rule, the console-only request lines, the blocking load, and
// the render pipeline's debug interface.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "core/content/ResManager.h"
#include "core/log/UnityLogHelper.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "shell/startup/ApplicationInitializer.h"
#include "shell/startup/EngineSettingStubs.h"
#include "tests/support/HandMadeCatalog.h"

namespace {

using namespace Tamsel;
namespace Engine = Tamsel::Engine;

// The second sprite has no size, which the list format allows; the atlas still counts two sprites.
constexpr const char* kAtlas = R"({"sprites": [{"name": "smile", "size": [32, 32]}, {"name": "wink"}]})";
constexpr const char* kSpriteAsset = R"({"sprites": [{"name": "heart", "size": [24, 24]}]})";

// Builds a small content catalog on disk and records console and host messages separately, so
// tests can tell which of the two a line reached.
class ApplicationInitializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folders.
        folder_ = std::filesystem::temp_directory_path() / ("tamsel-initializer-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        // The reset comes first, since the cache folder and the catalog registered below belong to
        // the fresh instance.
        Catalog::ContentCatalog::ResetForTesting();
        Catalog::ContentCatalog::Instance().resourceManager().cache().SetFolder((folder_ / "cache").string());
        Testing::RegisterHandMadeCatalog(
            (folder_ / "content").string(), "ui",
            {{"Assets/UI_Atlas/Emoji.spriteatlas", "SpriteAtlas", kAtlas},
             {"Assets/UI_TMP/SpriteAssets/Hearts.asset", "TextSpriteAsset", kSpriteAsset}});
        // SetSink returns the sink used so far; it is kept and put back in TearDown.
        sink_ = Engine::Console::SetSink([this](Engine::LogType, const std::string& text) { console_ += text + "\n"; });
        Common::UnityLogHelper::nativeLogCallback = [this](int, const std::string&, const std::string& text) {
            host_ += text + "\n";
        };
        // Installs both providers, the one for atlases and the one for text sprite assets;
        // TearDown removes the two separately.
        ApplicationInitializer::InitializeAtlasRequest();
    }
    // Providers and callbacks are taken away before the content they read, and the folder is
    // deleted once the catalog has been reset. The log callback and the sink capture this, so
    // neither may outlast the fixture.
    void TearDown() override {
        UI::SpriteAtlasManager::set_atlasRequested(nullptr);
        UI::TextSpriteAssets::set_OnSpriteAssetRequest(nullptr);
        Common::UnityLogHelper::ResetForTesting();
        Common::Singleton<Common::ResManager>::DestroyInstanceForTesting();
        Catalog::ContentCatalog::ResetForTesting();
        Engine::Console::SetSink(sink_);
        std::filesystem::remove_all(folder_);
    }

    Engine::Engine engine_;
    std::filesystem::path folder_;
    std::string console_;
    std::string host_;
    Engine::ConsoleSink sink_;
};

// A sprite asset name is cut at its first closing brace, then loses its opening braces:
// "{Hearts}red" becomes "{Hearts", then "Hearts". An empty name still gives an address, with
// nothing before the extension.
TEST_F(ApplicationInitializerTest, AddressesFollowTheTagAndTheNameRule) {
    EXPECT_EQ(ApplicationInitializer::AtlasAddress("Emoji"), "Assets/UI_Atlas/Emoji.spriteatlas");
    struct Case {
        const char* name;
        const char* address;
    };
    const Case cases[] = {
        {"Hearts", "Assets/UI_TMP/SpriteAssets/Hearts.asset"},         // no braces: unchanged
        {"{Hearts}red", "Assets/UI_TMP/SpriteAssets/Hearts.asset"},    // the word in braces alone
        {"Hearts}{tail}", "Assets/UI_TMP/SpriteAssets/Hearts.asset"},  // cut at the first "}"
        {"{{Hea{rts", "Assets/UI_TMP/SpriteAssets/Hearts.asset"},      // every "{" removed
        {"", "Assets/UI_TMP/SpriteAssets/.asset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ApplicationInitializer::SpriteAssetAddress(c.name), c.address);
    }
}

TEST_F(ApplicationInitializerTest, AnAtlasArrivesOnALaterFrameAndAMissingOneNever) {
    std::shared_ptr<UI::SpriteAtlas> atlas;
    int missingCalls = 0;
    // True says that a provider took the request, not that the atlas exists: the missing one below
    // gets true as well.
    EXPECT_TRUE(UI::SpriteAtlasManager::RequestAtlas("Emoji", [&](std::shared_ptr<UI::SpriteAtlas> a) { atlas = a; }));
    EXPECT_TRUE(
        UI::SpriteAtlasManager::RequestAtlas("None", [&](std::shared_ptr<UI::SpriteAtlas>) { ++missingCalls; }));
    EXPECT_EQ(atlas, nullptr);  // the provider returns at once
    // Stops as soon as the atlas arrives and gives up after 30 frames, so a lost callback fails
    // the test instead of hanging it.
    for (int i = 0; i < 30 && !atlas; ++i) engine_.Step(1.0f / 30.0f);
    // Five further frames give the missing atlas time to fail and a wrong late callback time to
    // show.
    engine_.StepFrames(5, 1.0f / 30.0f);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->spriteCount(), 2);
    EXPECT_EQ(atlas->GetSprite("smile")->size, glm::vec2(32, 32));
    // A failed load does not call back, not even with null, so a requester must not wait for an
    // answer.
    EXPECT_EQ(missingCalls, 0);

    EXPECT_NE(console_.find("Request Atlas: Assets/UI_Atlas/Emoji.spriteatlas\n"), std::string::npos) << console_;
    EXPECT_NE(console_.find("Request Atlas: Assets/UI_Atlas/None.spriteatlas\n"), std::string::npos) << console_;
    // The request lines are the console's only; the loader's failure reaches the host.
    EXPECT_EQ(host_.find("Request Atlas"), std::string::npos) << host_;
    EXPECT_NE(host_.find("Assets/UI_Atlas/None.spriteatlas is valid."), std::string::npos) << host_;
}

// Unlike an atlas, a sprite asset is returned by the request itself, so the load has to finish
// inside the call.
TEST_F(ApplicationInitializerTest, ASpriteAssetIsLoadedWithinTheRequest) {
    auto hearts = UI::TextSpriteAssets::RequestSpriteAsset(7, "{Hearts}big");
    ASSERT_NE(hearts, nullptr);  // no frame has run
    // Still 0, so the load did not step the engine to make progress.
    EXPECT_EQ(engine_.time().frameCount, 0);
    EXPECT_NE(hearts->GetSprite("heart"), nullptr);
    // A missing asset gives null in the same call, so the caller learns of the failure at once.
    EXPECT_EQ(UI::TextSpriteAssets::RequestSpriteAsset(7, "Nothing"), nullptr);
    EXPECT_NE(console_.find("Request SpriteAsset: Assets/UI_TMP/SpriteAssets/Hearts.asset\n"), std::string::npos);
    EXPECT_NE(console_.find("Request SpriteAsset: Assets/UI_TMP/SpriteAssets/Nothing.asset\n"), std::string::npos);
    EXPECT_EQ(host_.find("Request SpriteAsset"), std::string::npos) << host_;
}

TEST_F(ApplicationInitializerTest, AfterTheFirstSceneTheDebugInterfaceIsOff) {
    // Switched on first, so that the check sees a change and not merely a default.
    RenderPipelineDebugStub::enableRuntimeUI = true;
    ApplicationInitializer::InitializeAfterSceneLoad();
    EXPECT_FALSE(RenderPipelineDebugStub::enableRuntimeUI);
}

// Parsing needs neither engine nor catalog, hence no fixture.
TEST(SpriteSets, RefuseWhatIsNotASpriteList) {
    // In order: no text, not an object, sprites not a list, a sprite without a name, a size of one
    // number, a negative size, and a name used twice.
    const char* bad[] = {"",
                         "[]",
                         R"({"sprites": 1})",
                         R"({"sprites": [{}]})",
                         R"({"sprites": [{"name": "a", "size": [1]}]})",
                         R"({"sprites": [{"name": "a", "size": [-1, 2]}]})",
                         R"({"sprites": [{"name": "a"}, {"name": "a"}]})"};
    for (const char* bytes : bad) {
        SCOPED_TRACE(bytes);
        std::string error;
        // A refusal gives null along with a message in error, so one bad sprite rejects the whole
        // set.
        EXPECT_EQ(UI::SpriteAtlas::FromBytes("atlas", bytes, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // An empty list is valid: it yields a set without sprites, in which a lookup gives null.
    auto empty = UI::TextSpriteAsset::FromBytes("asset", R"({"sprites": []})", error);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->spriteCount(), 0);
    EXPECT_EQ(empty->GetSprite("a"), nullptr);
}

}  // namespace
