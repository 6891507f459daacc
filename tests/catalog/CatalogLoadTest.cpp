// Catalogs and loads over a loopback HTTPS content server.
#include <gtest/gtest.h>

#include <set>

#include "platform/catalog/ContentPath.h"
#include "platform/catalog/Sha256.h"
#include "platform/catalog/TemplateAsset.h"
#include "platform/engine/FindObject.h"
#include "tests/catalog/support/ContentFixture.h"

namespace {

using namespace Tamsel::Catalog;
using Tamsel::Testing::PngHeader;
namespace Engine = Tamsel::Engine;

// Loads catalogs, assets, templates and scenes from a loopback server and checks the results, the
// requests made, the cache and the failures. SetUp only builds the content; the tests load the
// catalog themselves, so some can begin with none registered. The usual path is Find for a
// location, a catalog call that returns an operation, Finish to step the engine until it is done,
// and then the result. Results must be read after Finish and before Release, which clears them.
class CatalogLoadTest : public Tamsel::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Write("src/main/ui/Assets/UI/title.txt", "Hello");
        Write("src/main/ui/Assets/UI/icon.png", PngHeader(4, 2));
        // Any load from ui also needs shared, and only the title carries the label Base.
        Write("src/main/ui/bundle.json", R"({"dependencies": ["shared"], "labels": {"Assets/UI/title.txt": ["Base"]}})");
        // The lamp and the room sit in shared, so they can load without ui; the corrupt bundle
        // test relies on this.
        Write("src/main/shared/Assets/lamp.template",
              R"({"name": "Lamp", "children": [{"name": "Bulb"}, {"name": "Cord", "active": false}]})");
        Write("src/main/shared/Assets/room.scene", R"({"name": "Room", "objects": [{"name": "Floor"}]})");
        url_ = Build("main", "main");
    }

    // Returns the first match. An empty type accepts whatever type the entry has. When nothing
    // matches, the test is marked as failed and the caller gets null.
    LocationPtr Find(const std::string& key, const std::string& type) {
        LocationList found;
        EXPECT_TRUE(ContentCatalog::Instance().Locate(key, type, found)) << key;
        return found.empty() ? nullptr : found.front();
    }

    std::string url_;
};

TEST_F(CatalogLoadTest, AssetArrivesOnALaterFrameAndItsBundlesAreCached) {
    auto& catalog = ContentCatalog::Instance();
    auto locator = LoadCatalog(url_);
    ASSERT_TRUE(locator);
    EXPECT_EQ(locator->LocatorId(), "main");

    auto op = catalog.LoadAssetAsync<TextAsset>(Find("Assets/UI/title.txt", "TextAsset"));
    EXPECT_FALSE(op->IsDone());
    engine_.Step(0.03f);  // the bundles are being fetched; nothing arrives in the first frame
    ASSERT_TRUE(Finish(op));
    ASSERT_EQ(op->Status(), AsyncOperationStatus::Succeeded) << op->OperationException();
    EXPECT_EQ(op->Result()->text(), "Hello");
    EXPECT_FLOAT_EQ(op->PercentComplete(), 1.0f);
    // The empty braces stand for the end iterator, so distance counts the files in the cache
    // folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("cache")), {}), 2);  // ui and shared

    // A second load takes the cached bundles: the server sees no further request.
    const int requests = server_->requestCount();
    // The icon lies in the same bundle as the title, so both bundles it needs are already cached.
    auto again = catalog.LoadAssetAsync<Texture2D>(Find("Assets/UI/icon.png", "Texture2D"));
    ASSERT_TRUE(Finish(again));
    ASSERT_TRUE(again->Result());
    EXPECT_EQ(again->Result()->width(), 4);
    EXPECT_EQ(again->Result()->height(), 2);
    EXPECT_EQ(server_->requestCount(), requests);

    // The caller's pointer outlives the release, but the operation turns invalid and gives up its
    // result.
    catalog.Release(op);
    EXPECT_FALSE(op->IsValid());
    EXPECT_EQ(op->Result(), nullptr);
}

// A key may be an asset's path or a label, and the type narrows the matches.
TEST_F(CatalogLoadTest, LabelsAndTypesSelectLocations) {
    LoadCatalog(url_);
    LocationList found;
    auto& catalog = ContentCatalog::Instance();
    EXPECT_TRUE(catalog.Locate("Base", "", found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->PrimaryKey, "Assets/UI/title.txt");
    ASSERT_EQ(found[0]->Dependencies.size(), 2u);  // its own bundle, then the one it depends on
    EXPECT_EQ(found[0]->Dependencies[0]->PrimaryKey, "ui");
    EXPECT_EQ(found[0]->Dependencies[1]->PrimaryKey, "shared");
    EXPECT_TRUE(catalog.Locate("Assets/UI/icon.png", "Sprite", found));  // a texture serves sprites
    EXPECT_FALSE(catalog.Locate("Assets/UI/title.txt", "Texture2D", found));
}

TEST_F(CatalogLoadTest, RefusedCatalogsRegisterNothing) {
    // One good catalog is loaded first, so a count of one locator after each refusal shows that
    // nothing was added and nothing lost.
    LoadCatalog(url_);
    bool read = false;
    const std::string good = ReadWholeFile(path("www/main/catalog.json"), read);
    std::string escaping = good;
    // The 11 characters are the 9 of ui.bundle and its two quotes.
    escaping.replace(escaping.find("\"ui.bundle\""), 11, "\"../../x.bundle\"");
    std::string badHash = good;
    // The searched text is 9 characters long, so the replacement starts at the first digit of the
    // hash. Swapping four for four keeps the length and breaks only the hexadecimal alphabet.
    badHash.replace(badHash.find("\"hash\": \"") + 9, 4, "XYZ/");
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"not json", "not json"},
        {"bundle file outside the folder", escaping},
        {"bad hash", badHash},
        {"no entries", R"({"format": 1, "bundles": []})"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Write("www/bad/catalog.json", bytes);
        auto op = ContentCatalog::Instance().LoadContentCatalogAsync(server_->url("/bad/catalog.json"));
        ASSERT_TRUE(Finish(op));
        EXPECT_EQ(op->Status(), AsyncOperationStatus::Failed);
        EXPECT_NE(op->OperationException().find("Refused content catalog"), std::string::npos) << op->OperationException();
        EXPECT_EQ(ContentCatalog::Instance().ResourceLocators().size(), 1u);
    }
    auto missing = ContentCatalog::Instance().LoadContentCatalogAsync(server_->url("/none/catalog.json"));
    ASSERT_TRUE(Finish(missing));
    // A catalog that cannot be fetched reports the HTTP status.
    EXPECT_NE(missing->OperationException().find("404"), std::string::npos);
}

TEST_F(CatalogLoadTest, WrongShapeFailsItsLoadOnceNamingTheField) {
    Write("www/bad/catalog.json", R"({"format": "1", "bundles": [], "entries": []})");
    auto op = ContentCatalog::Instance().LoadContentCatalogAsync(server_->url("/bad/catalog.json"));
    // Counts callbacks, so that a failure reported twice would show.
    int completions = 0;
    op->AddCompleted([&](AsyncOperationBase&) { ++completions; });
    ASSERT_TRUE(Finish(op));
    // Extra frames after the end give a second completion the chance to happen before the count is
    // checked.
    engine_.StepFrames(5, 0.03f);
    EXPECT_EQ(op->Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(op->OperationException().find("field format must be the integer 1"), std::string::npos)
        << op->OperationException();
    EXPECT_EQ(completions, 1);
    // The failure travels through the operation alone and must not also appear on the console as
    // an exception.
    EXPECT_EQ(console_.find("Exception"), std::string::npos) << console_;
    EXPECT_EQ(ContentCatalog::Instance().ResourceLocators().size(), 0u);
}

// Needs no catalog: the operation is made by hand and given to the runner, which must turn an
// exception from a step into a failed status.
TEST_F(CatalogLoadTest, AStepThatThrowsFailsItsOperationOnce) {
    auto op = std::make_shared<AsyncOperation<int>>("throwing");
    int steps = 0;
    op->SetStep([&](AsyncOperationBase&) {
        ++steps;
        throw std::runtime_error("bad input");
    });
    OperationRunner::Instance().Run(op);
    ASSERT_TRUE(Finish(op));
    // Were the failed operation still being run, these frames would call its step again and raise
    // the count above one.
    engine_.StepFrames(5, 0.03f);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(op->Status(), AsyncOperationStatus::Failed);
    // The message joins the operation's name with the text of the exception.
    EXPECT_EQ(op->OperationException(), "Operation throwing failed: bad input");
    EXPECT_EQ(console_.find("Exception"), std::string::npos) << console_;
}

TEST_F(CatalogLoadTest, CorruptBundleIsRefusedAndLeavesLoadedContentAlone) {
    LoadCatalog(url_);
    auto& catalog = ContentCatalog::Instance();
    // Loaded before the damage, so shared is already in use when the ui bundle fails.
    auto lamp = catalog.LoadAssetAsync<TextAsset>(Find("Assets/lamp.template", ""));
    ASSERT_TRUE(Finish(lamp));
    ASSERT_TRUE(lamp->Result());

    bool read = false;
    const std::string bundle = ReadWholeFile(path("www/main/ui.bundle"), read);
    // The catalog in memory still declares the size and hash of the whole file, which the
    // shortened one cannot meet.
    Write("www/main/ui.bundle", bundle.substr(0, bundle.size() - 10));  // truncated on the server
    auto title = catalog.LoadAssetAsync<TextAsset>(Find("Assets/UI/title.txt", ""));
    ASSERT_TRUE(Finish(title));
    EXPECT_EQ(title->Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(title->OperationException().find("do not match the catalog"), std::string::npos) << title->OperationException();
    // Asks for the hash of the intact bundle, the one the catalog names, to show that the bad
    // bytes were not stored under it.
    EXPECT_FALSE(catalog.resourceManager().cache().IsCached(BundleRequestOptions("ui", Sha256Hex(bundle), 0)));
    EXPECT_TRUE(lamp->Result());
    // The compared text is the first 9 characters of the lamp's JSON, still readable after the
    // other load failed.
    EXPECT_EQ(lamp->Result()->text().substr(0, 9), "{\"name\": ");
}

TEST_F(CatalogLoadTest, UpdateCheckAndUpdateTakeTheNewCatalog) {
    auto& catalog = ContentCatalog::Instance();
    auto locator = LoadCatalog(url_);
    // Nothing has been rebuilt yet, so the list of outdated catalogs is empty.
    auto check = catalog.CheckForCatalogUpdates();
    ASSERT_TRUE(Finish(check));
    EXPECT_TRUE(check->Result().empty());

    Write("src/main/ui/Assets/UI/title.txt", "Hello again");
    // Rebuilding into the same place changes what the server offers, while the loaded locator
    // keeps the old content until it is updated.
    Build("main", "main");
    check = catalog.CheckForCatalogUpdates();
    ASSERT_TRUE(Finish(check));
    ASSERT_EQ(check->Result(), std::vector<std::string>{"main"});

    // An update whose catalog does not match its hash file changes nothing.
    bool read = false;
    const std::string hash = ReadWholeFile(path("www/main/catalog.hash"), read);
    // Has the length of a real digest, so the update fails on the comparison and not on the shape.
    Write("www/main/catalog.hash", std::string(64, '0'));
    auto refused = catalog.UpdateCatalogs(check->Result());
    ASSERT_TRUE(Finish(refused));
    EXPECT_EQ(refused->Status(), AsyncOperationStatus::Failed);
    // The right hash must be back before the next attempt, which uses the same check result again.
    Write("www/main/catalog.hash", hash);

    auto update = catalog.UpdateCatalogs(check->Result());
    ASSERT_TRUE(Finish(update));
    ASSERT_EQ(update->Status(), AsyncOperationStatus::Succeeded) << update->OperationException();
    ASSERT_EQ(update->Result().size(), 1u);
    EXPECT_EQ(update->Result()[0], locator);  // same locator, same place, new content
    // Looked up again after the update, so that the location comes from the new catalog.
    auto title = catalog.LoadAssetAsync<TextAsset>(Find("Assets/UI/title.txt", "TextAsset"));
    ASSERT_TRUE(Finish(title));
    ASSERT_TRUE(title->Result()) << title->OperationException();
    EXPECT_EQ(title->Result()->text(), "Hello again");
}

TEST_F(CatalogLoadTest, RewriteHookSendsABundleToALocalFolder) {
    auto& catalog = ContentCatalog::Instance();
    LoadCatalog(url_);
    std::filesystem::create_directories(path("packaged"));
    // The copies carry no .bundle ending because the hook below builds their paths from the
    // primary key alone.
    std::filesystem::copy_file(path("www/main/ui.bundle"), path("packaged/ui"));
    std::filesystem::copy_file(path("www/main/shared.bundle"), path("packaged/shared"));
    std::vector<std::string> asked;
    // Set before the size query and the load, since both must see the rewritten address.
    catalog.resourceManager().InternalIdTransformFunc = [&](const ResourceLocation& location) {
        asked.push_back(location.PrimaryKey);
        // Only bundle locations carry BundleRequestOptions, so other locations keep their own id.
        // For the bundle ui the result is a file address ending in packaged/ui.
        if (!dynamic_cast<const BundleRequestOptions*>(location.Data.get())) return location.InternalId;
        return "file://" + path("packaged/" + location.PrimaryKey);
    };
    auto size = catalog.GetDownloadSizeAsync({"Assets/UI/title.txt"});
    ASSERT_TRUE(Finish(size));
    // Bundles that come from a local folder need no download, so they add nothing to the size.
    EXPECT_EQ(size->Result(), 0);
    const int requests = server_->requestCount();
    auto title = catalog.LoadAssetAsync<TextAsset>(Find("Assets/UI/title.txt", "TextAsset"));
    ASSERT_TRUE(Finish(title));
    ASSERT_TRUE(title->Result()) << title->OperationException();
    EXPECT_EQ(server_->requestCount(), requests);
    // Shows that the hook was really consulted for ui, and that the load did not succeed some
    // other way.
    EXPECT_NE(std::find(asked.begin(), asked.end(), "ui"), asked.end());
}

TEST_F(CatalogLoadTest, InstancesAndScenesGoThroughTheEngine) {
    auto& catalog = ContentCatalog::Instance();
    LoadCatalog(url_);
    auto instance = catalog.InstantiateAsync(Find("Assets/lamp.template", "GameObject"));
    ASSERT_TRUE(Finish(instance));
    auto lamp = instance->Result();
    ASSERT_TRUE(lamp) << instance->OperationException();
    EXPECT_EQ(lamp->name(), "Lamp");
    EXPECT_EQ(lamp->transform().childCount(), 2);
    // Find also reaches inactive children, and the template's "active": false has carried over to
    // the instance.
    EXPECT_FALSE(lamp->transform().Find("Cord")->activeSelf());
    EXPECT_TRUE(catalog.ReleaseInstance(lamp));
    // The object is gone only after a frame has run, so the check needs this step.
    engine_.Step(0.03f);
    EXPECT_FALSE(lamp->IsAlive());
    // An instance can be released once; a second attempt returns false.
    EXPECT_FALSE(catalog.ReleaseInstance(lamp));

    Engine::GameObject::Create("Keeper");  // the first scene stays loaded beside the room
    auto scene = catalog.LoadSceneAsync(Find("Assets/room.scene", "SceneInstance"), Engine::LoadSceneMode::Additive);
    ASSERT_TRUE(Finish(scene));
    ASSERT_TRUE(scene->Result().Scene) << scene->OperationException();
    EXPECT_EQ(scene->Result().Scene->name(), "Room");
    EXPECT_EQ(scene->Result().Scene->GetRootGameObjects().at(0)->name(), "Floor");
    // Takes the finished load operation, not the scene. Afterwards the scene is gone from the
    // engine and that operation is no longer valid.
    auto unload = catalog.UnloadSceneAsync(scene, UnloadSceneOptions::None, true);
    ASSERT_TRUE(Finish(unload));
    EXPECT_EQ(unload->Status(), AsyncOperationStatus::Succeeded) << unload->OperationException();
    EXPECT_EQ(engine_.FindScene("Room"), nullptr);
    EXPECT_FALSE(scene->IsValid());
}

}  // namespace

// This test and the next stand outside the unnamed namespace, yet still see its fixture, its using
// declarations and the Engine alias, because those names are visible in the enclosing scope. One
// loaded template must give independent copies, each with its own children.
TEST_F(CatalogLoadTest, ATemplateLoadsWholeAndIsCopiedAtWill) {
    auto& catalog = ContentCatalog::Instance();
    ASSERT_TRUE(LoadCatalog(url_));
    auto op = catalog.LoadAssetAsync<TemplateAsset>(Find("Assets/lamp.template", "GameObject"));
    ASSERT_TRUE(Finish(op));
    ASSERT_EQ(op->Status(), AsyncOperationStatus::Succeeded) << op->OperationException();
    EXPECT_EQ(Engine::FindActiveObject("Lamp"), nullptr);  // nothing is made until asked
    auto parent = Engine::GameObject::Create("Shelf");
    auto first = op->Result()->Instantiate(parent);
    auto second = op->Result()->Instantiate(parent);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    for (const auto& lamp : {first, second}) {
        EXPECT_EQ(lamp->name(), "Lamp");
        EXPECT_EQ(lamp->transform().parent(), parent);
        ASSERT_EQ(lamp->transform().childCount(), 2);
        EXPECT_FALSE(lamp->transform().Find("Cord")->activeSelf());
    }

    std::string error;
    // A name that is not a string yields no template and fills in the error.
    EXPECT_FALSE(TemplateAsset::FromBytes("Assets/bad.template", R"({"name": 7})", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(CatalogLoadTest, HeldLoadsCompleteOnCommandInAnyOrder) {
    auto& catalog = ContentCatalog::Instance();
    ASSERT_TRUE(LoadCatalog(url_));
    std::set<std::string> held{"Assets/UI/title.txt", "Assets/UI/icon.png"};
    // An asset load has its key as debug name, so the set decides which loads wait. The hook
    // refers to the set itself, and erasing a key lets that load go on.
    OperationRunner::Instance().SetHoldForTesting(
        [&held](const AsyncOperationBase& op) { return held.count(op.DebugName()) > 0; });
    // Clears the hook on every way out, including the early return of a failed ASSERT. Declared
    // after the set, the guard is destroyed before it, so the hook never refers to a dead set.
    struct LetGo {
        ~LetGo() { OperationRunner::Instance().SetHoldForTesting(nullptr); }
    } letGo;
    std::vector<std::string> order;
    auto title = catalog.LoadAssetAsync<TextAsset>(Find("Assets/UI/title.txt", "TextAsset"));
    auto icon = catalog.LoadAssetAsync<Texture2D>(Find("Assets/UI/icon.png", "Texture2D"));
    title->AddCompleted([&](AsyncOperationBase&) { order.push_back("title"); });
    icon->AddCompleted([&](AsyncOperationBase&) { order.push_back("icon"); });
    // Twenty frames of 0.03 s leave time for the loads to finish, so still being unfinished is the
    // work of the hold.
    for (int i = 0; i < 20; ++i) engine_.Step(0.03f);
    EXPECT_FALSE(title->IsDone());
    EXPECT_FALSE(icon->IsDone());

    held.erase("Assets/UI/icon.png");  // the later load first
    ASSERT_TRUE(Finish(icon));
    EXPECT_FALSE(title->IsDone());
    held.clear();
    ASSERT_TRUE(Finish(title));
    // Completion follows the order of letting go, not the order in which the loads began.
    EXPECT_EQ(order, (std::vector<std::string>{"icon", "title"}));
    EXPECT_EQ(title->Result()->text(), "Hello");
}
