// Models, data assets and JPEG textures as catalog content, built and loaded end to end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/catalog/AssetRef.h"
#include "platform/catalog/DataAsset.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "tests/catalog/support/ContentFixture.h"
#include "tests/spatial/ArmModel.h"

namespace Tamsel::Testing {

// Checks content from source file to loaded object and, apart from that, the errors of the
// builder. Card is a data asset type known to the catalog as "TestCard", and ReadFields fills it
// from the "fields" of a .asset file. The first test must write its sources, build them and load
// the catalog before anything is located by key. The second calls the builder directly on one
// damaged file at a time and reads the error text, so it loads no catalog.
struct Card : Engine::ScriptableObject {
    std::string title;
    std::vector<int> numbers;
    Catalog::AssetRef<Catalog::TextAsset> text;
    Catalog::AssetRef<Catalog::Texture2D> picture;
};
// The keys must match those in card.asset. "text" and "picture" hold only asset paths there, and
// the test gets the assets themselves later through Get().
void ReadFields(Catalog::FieldReader& r, Card& c) {
    r.Read("title", c.title);
    r.Read("numbers", c.numbers);
    r.Read("text", c.text);
    r.Read("picture", c.picture);
}
// The string is what a .asset file gives as its "class", so renaming it here means changing the
// JSON in both tests.
const Catalog::RegisterDataAsset<Card> kCard{"TestCard"};

namespace {

using ::testing::HasSubstr;
using namespace Tamsel::Catalog;

std::string Jpeg(int width, int height) {
    Image::Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 180);
    std::string jpeg, error;
    Image::EncodeJpeg(image, 90, jpeg, error);
    return jpeg;
}

class ContentAssetsTest : public ContentFixture {
protected:
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& key) {
        // The type name is part of the lookup, so a key that exists under another type does not
        // count as found. The checks are EXPECT because ASSERT needs a function returning void;
        // hence the explicit null return, which callers must test for.
        LocationList found;
        EXPECT_TRUE(ContentCatalog::Instance().Locate(key, ContentTypeName<T>::Get(), found)) << key;
        if (found.empty()) return nullptr;
        auto op = ContentCatalog::Instance().LoadAssetAsync<T>(found.front());
        EXPECT_TRUE(Finish(op));
        EXPECT_EQ(op->Status(), AsyncOperationStatus::Succeeded) << op->OperationException();
        return op->Result();
    }
};

TEST_F(ContentAssetsTest, ModelsDataAssetsAndJpegsLoadThroughTheCatalog) {
    Write("src/main/models/Assets/Models/Arm.glb", ArmGlb());
    Write("src/main/data/Assets/Data/card.asset",
          R"({"class": "TestCard", "fields": {"title": "Hello", "numbers": [3, 1, 2], "text": "Assets/Data/note.txt",
              "picture": "Assets/Data/photo.jpg"}})");
    Write("src/main/data/Assets/Data/note.txt", "a note");
    Write("src/main/data/Assets/Data/photo.jpg", Jpeg(8, 4));
    LoadCatalog(Build("main", "main"));

    auto card = LoadAsset<Card>("Assets/Data/card.asset");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name(), "card");
    EXPECT_EQ(card->title, "Hello");
    EXPECT_EQ(card->numbers, (std::vector<int>{3, 1, 2}));
    auto text = card->text.Get();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "a note");
    // Compares pointers, not text: a second Get() must hand back the same object.
    EXPECT_EQ(card->text.Get(), text);  // loaded once
    auto picture = card->picture.Get();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 8);
    EXPECT_EQ(picture->height(), 4);

    LocationList found;
    // A model is located as "GameObject" and instantiated, then given back through ReleaseInstance
    // once the checks are done.
    ASSERT_TRUE(ContentCatalog::Instance().Locate("Assets/Models/Arm.glb", "GameObject", found));
    auto op = ContentCatalog::Instance().InstantiateAsync(found.front());
    ASSERT_TRUE(Finish(op));
    ASSERT_EQ(op->Status(), AsyncOperationStatus::Succeeded) << op->OperationException();
    auto arm = op->Result();
    EXPECT_EQ(arm->name(), "Arm");
    auto renderer = arm->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->sharedMesh()->GetBlendShapeName(0), "Bulge");
    EXPECT_TRUE(ContentCatalog::Instance().ReleaseInstance(arm));
}

TEST_F(ContentAssetsTest, TheBuilderRefusesBadModelsDataAssetsAndImages) {
    // Each cause must appear in the error. In the first case Lower (node 2) names Upper (node 1)
    // as its child while Upper already has Lower, so the walk goes 1, 2, 1. The two images keep
    // their opening signature and fail after it.
    const struct {
        const char* file;
        std::string bytes;
        const char* cause;
    } cases[] = {
        {"Assets/Models/Bad.glb", ArmGlb({.edit = [](nlohmann::json& d) { d["nodes"][2]["children"] = {1}; }}),
         "cycle"},
        {"Assets/Data/bad.asset", R"({"class": "TestCard", "fields": {"numbers": [1, "two"]}})",
         "field TestCard.numbers[1]: expected a whole number"},
        {"Assets/Data/photo.jpg", Jpeg(8, 4).substr(0, 40), "JPEG"},
        {"Assets/UI/icon.png", "\x89PNG\r\n\x1a\nnot really", "PNG"},
    };
    for (const auto& c : cases) {
        // Without this the bad file of the pass before would still be in the source tree, and its
        // error could be the one reported.
        std::filesystem::remove_all(path("src"));
        Write(std::string("src/main/b/") + c.file, c.bytes);
        const auto result = BuildContent(path("src/main"), path("www/main"));
        EXPECT_FALSE(result.ok) << c.file;
        EXPECT_THAT(result.error, HasSubstr(c.cause)) << c.file;
        EXPECT_THAT(result.error, HasSubstr(c.file)) << c.file;
    }
}

}  // namespace
}  // namespace Tamsel::Testing
