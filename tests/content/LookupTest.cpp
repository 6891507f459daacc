// Lookups over three registered catalogs.
#include <gtest/gtest.h>

#include "core/content/ResourceLocationExtensions.h"
#include "tests/catalog/support/ContentFixture.h"

namespace {

using namespace Tamsel::Common;
using Tamsel::Catalog::AsyncOperationStatus;
using Tamsel::Catalog::ContentCatalog;
using Tamsel::Catalog::TextAsset;

// Checks how a key is resolved when several catalogs hold it, and how bundle sizes are reported.
// SetUp builds and registers three small catalogs whose keys overlap on purpose: shared.txt is in
// two of them, and the label Mixed marks an image in one and a text in another. The tests look
// keys up by preferred, restricted, excluding and all-catalog calls, and Origin turns a found
// location back into the name of its catalog. Registration order decides ties, so the order in
// SetUp is part of the expected results.
class LookupTest : public Tamsel::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // "main" is registered first, then "common", then "extra".
        Write("src/main/m/k/shared.txt", "main");
        Write("src/main/m/k/only_main.txt", "main");
        Write("src/common/c/k/shared.txt", "common");
        Write("src/common/c/k/icon.png", Tamsel::Testing::PngHeader(1, 1));
        Write("src/common/c/bundle.json", R"({"labels": {"k/icon.png": ["Mixed"]}})");
        Write("src/extra/e/k/mixed.txt", "extra");
        Write("src/extra/e/bundle.json", R"({"labels": {"k/mixed.txt": ["Mixed"]}})");
        // The loop order is the registration order. Putting common ahead of main would change the
        // rows that expect main as the first match.
        for (const char* name : {"main", "common", "extra"}) {
            Build(name, name);
            LoadCatalog(path(std::string("www/") + name + "/catalog.json"));
        }
    }
    // Which catalog a location came from: the first path part of its bundle's address.
    static std::string Origin(const LocationPtr& location) {
        // A failed lookup gives a null location, which becomes "none" so that the case table can
        // expect it like any other origin.
        if (!location) return "none";
        const std::string& address = location->Dependencies.at(0)->InternalId;
        // The 5 skips "/www/" itself: an address ending in /www/common/c.bundle leaves "common",
        // the part up to the next slash.
        const auto www = address.find("/www/") + 5;
        return address.substr(www, address.find('/', www) - www);
    }
};

TEST_F(LookupTest, PreferredLocatorWinsThenRegistrationOrder) {
    struct Case {
        const char* preferred;
        const char* key;
        const char* type;
        const char* origin;
    };
    // The preferred catalog counts only if it holds the key with the wanted type; otherwise the
    // search falls back to registration order. An empty type matches any type, but an empty key
    // finds nothing.
    const Case cases[] = {
        {"common", "k/shared.txt", "TextAsset", "common"},   // in an earlier catalog too
        {"common", "k/only_main.txt", "TextAsset", "main"},  // not in the preferred one
        {"", "k/shared.txt", "TextAsset", "main"},           // no preferred id: first registered
        {"nobody", "k/shared.txt", "TextAsset", "main"},
        {"common", "Mixed", "TextAsset", "extra"},           // the preferred has it for another type only
        {"common", "Mixed", "Texture2D", "common"},
        {"common", "", "TextAsset", "none"},
        {"common", "k/absent", "", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.preferred) + " " + c.key + " " + c.type);
        EXPECT_EQ(Origin(GetResourceLocationPreferred(c.preferred, c.key, c.type)), c.origin);
    }
}

TEST_F(LookupTest, RestrictedExcludingAndAllCatalogLookups) {
    std::optional<LocationList> found;
    EXPECT_TRUE(GetResourceLocations("main", "k/shared.txt", "TextAsset", found));
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(Origin(found->front()), "main");
    // The key exists with another type, so the lookup fails and also clears the list left by the
    // call before. Callers never see old results after a false.
    EXPECT_FALSE(GetResourceLocations("main", "k/shared.txt", "Texture2D", found));
    EXPECT_FALSE(found.has_value());
    EXPECT_FALSE(GetResourceLocations("nobody", "k/shared.txt", "", found));

    // The last argument chooses between merging and stopping: false collects the hits of both
    // catalogs, true returns just one of them.
    EXPECT_TRUE(GetResourceLocationsExclude("main", "Mixed", "", found, false));
    ASSERT_EQ(found->size(), 2u);  // common's and extra's, merged
    EXPECT_TRUE(GetResourceLocationsExclude("main", "Mixed", "", found, true));
    EXPECT_EQ(found->size(), 1u);

    EXPECT_TRUE(GetResourceLocations("k/shared.txt", found));  // every catalog, any type
    EXPECT_EQ(found->size(), 2u);
    EXPECT_TRUE(GetResourceLocations("Mixed", found));
    EXPECT_EQ(found->size(), 2u);
    EXPECT_FALSE(GetResourceLocations("k/absent", found));
    EXPECT_FALSE(found.has_value());
}

TEST_F(LookupTest, FailedOperationNamesTheItemTypeOfAList) {
    // The operation is made already failed, so no step is needed. Its result is an empty list that
    // can still be read, and the message names the item type, TextAsset, rather than the vector.
    auto op = GetExceptionHandle<std::vector<std::shared_ptr<TextAsset>>>("k/absent");
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(op->Result().empty());
    EXPECT_NE(op->OperationException().find("'k/absent' of type TextAsset"), std::string::npos) << op->OperationException();
}

TEST_F(LookupTest, BundleDownloadSizes) {
    EXPECT_EQ(GetBundleDownloadSize(nullptr), 0);
    // An asset's location lists its bundle as the first dependency, and the size belongs to that
    // bundle.
    auto local = GetResourceLocationPreferred("", "k/shared.txt", "TextAsset");
    EXPECT_EQ(GetBundleDownloadSize(local->Dependencies.at(0)), 0);  // a local bundle downloads nothing
    EXPECT_EQ(GetBundleDownloadSize(local), 0);                     // an asset has no size data

    // Loading the same catalog through the server makes its bundle a remote one, so its size now
    // counts.
    auto remote = LoadCatalog(server_->url("/common/catalog.json"));
    LocationList found;
    // The returned catalog is asked directly, since the local copies hold the same key and could
    // answer first.
    ASSERT_TRUE(remote->Locate("k/shared.txt", "", found));
    const auto bundle = found.front()->Dependencies.at(0);
    EXPECT_EQ(GetBundleDownloadSize(bundle), static_cast<int64_t>(std::filesystem::file_size(path("www/common/c.bundle"))));
}

}  // namespace
