// Reading catalogs: every field's type, the limits, dependency walks and sizes.
#include <gtest/gtest.h>

#include <limits>

#include "platform/catalog/CatalogFile.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/catalog/ResourceLocator.h"
#include "platform/catalog/Sha256.h"

namespace {

using namespace Tamsel::Catalog;

// Feeds hand-built JSON to ParseCatalog and checks which catalogs are read, which field or limit a
// refusal names, and what dependency lists and sizes follow. Small helpers compose the text from
// bundle and entry objects up to whole catalogs and long chains. Refused text goes through
// Refusal, which also checks that the output stayed as it was; accepted data goes on to a
// ResourceLocator or NeededBundles. Nothing is downloaded, so one well-formed hash serves for the
// bundles.
const std::string kHash = Sha256Hex("bundle");

// Dependencies and size are pasted in as raw JSON, so a caller can pass wrong shapes: "\"12\""
// becomes a string and "1.5" a fraction. The file name is derived from the bundle name.
std::string Bundle(const std::string& name, const std::string& dependencies = "[]", const std::string& size = "10") {
    return R"({"name": ")" + name + R"(", "file": ")" + name + R"(.bundle", "hash": ")" + kHash + R"(", "size": )" +
           size + R"(, "dependencies": )" + dependencies + "}";
}

// Key and bundle are inserted without escaping, so they must not contain quotes or backslashes.
std::string Entry(const std::string& key, const std::string& bundle) {
    return R"({"key": ")" + key + R"(", "type": "TextAsset", "bundle": ")" + bundle + R"("})";
}

// Both arguments are comma-separated objects without brackets; an empty string gives an empty
// array.
std::string Catalog(const std::string& bundles, const std::string& entries) {
    return R"({"format": 1, "bundles": [)" + bundles + R"(], "entries": [)" + entries + "]}";
}

// b0 needs b1, b1 needs b2 ... the last needs nothing; `entriesInFirst` entries sit in b0.
std::string Chain(size_t length, size_t entriesInFirst) {
    std::string bundles, entries;
    for (size_t i = 0; i < length; ++i) {
        if (i) bundles += ",";
        // For length 3 this gives b0 ["b1"], b1 ["b2"] and b2 [].
        const std::string next = i + 1 < length ? "[\"b" + std::to_string(i + 1) + "\"]" : "[]";
        bundles += Bundle("b" + std::to_string(i), next);
    }
    for (size_t i = 0; i < entriesInFirst; ++i) entries += (i ? "," : "") + Entry("k" + std::to_string(i), "b0");
    return Catalog(bundles, entries);
}

// Returns the error text for the caller to match. The preset locatorId shows that a failed parse
// writes nothing into the caller's data, and the printed JSON is cut at 200 characters because
// chains can be huge.
std::string Refusal(const std::string& json, const CatalogLimits& limits = {}) {
    CatalogData data;
    data.locatorId = "untouched";
    std::string error;
    EXPECT_FALSE(ParseCatalog(json, data, error, limits)) << json.substr(0, 200);
    EXPECT_EQ(data.locatorId, "untouched");
    return error;
}

TEST(CatalogFileTest, WrongShapeIsRefusedNamingTheField) {
    const std::string ok = Bundle("a");
    // The space that ends each expected text stops "field bundles[0] " from matching a longer path
    // such as "field bundles[0].name ". Integers must be written as such, so 1.0 is refused as a
    // format, and 18446744073709551615 is refused because it is 2^64 - 1, beyond a signed 64-bit
    // size. A repeated bundle name is reported at its second use.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"format": "1", "bundles": [], "entries": []})", "field format "},
        {R"({"format": 2e22, "bundles": [], "entries": []})", "field format "},
        {R"({"format": 1.0, "bundles": [], "entries": []})", "field format "},
        {R"({"bundles": [], "entries": []})", "field format "},
        {R"({"format": 1, "locatorId": 7, "bundles": [], "entries": []})", "field locatorId "},
        {R"({"format": 1, "bundles": {}, "entries": []})", "field bundles "},
        {R"({"format": 1, "bundles": []})", "field entries "},
        {Catalog("7", ""), "field bundles[0] "},
        {Catalog(R"({"name": 5, "file": "a", "hash": "h", "size": 1})", ""), "field bundles[0].name "},
        {Catalog(ok + "," + Bundle("b", "[]", "\"12\""), ""), "field bundles[1].size "},
        {Catalog(Bundle("a", "[]", "1.5"), ""), "field bundles[0].size "},
        {Catalog(Bundle("a", "[]", "-1"), ""), "field bundles[0].size "},
        {Catalog(Bundle("a", "[]", "2e22"), ""), "field bundles[0].size "},
        {Catalog(Bundle("a", "[]", "18446744073709551615"), ""), "field bundles[0].size "},
        {Catalog(Bundle("a", "\"b\""), ""), "field bundles[0].dependencies "},
        {Catalog(Bundle("a", "[3]"), ""), "field bundles[0].dependencies[0] "},
        {Catalog(Bundle("a", "[\"nothing\"]"), ""), "field bundles[0].dependencies[0] "},
        {Catalog(ok + "," + ok, ""), "field bundles[1].name "},
        {Catalog(ok, "1"), "field entries[0] "},
        {Catalog(ok, R"({"key": "k", "type": "Mesh", "bundle": "a"})"), "field entries[0].type "},
        {Catalog(ok, R"({"key": "k", "type": "TextAsset", "bundle": "b"})"), "field entries[0].bundle "},
        {Catalog(ok, R"({"key": "k", "type": "TextAsset", "bundle": "a", "labels": [null]})"),
         "field entries[0].labels[0] "},
        {Catalog(ok, R"({"key": ["k"], "type": "TextAsset", "bundle": "a"})"), "field entries[0].key "},
    };
    for (const auto& [json, field] : cases) {
        SCOPED_TRACE(json);
        // rfind with position 0 can match only at the start, so this is a prefix test. The second
        // Refusal call runs only when the check fails.
        EXPECT_EQ(Refusal(json).rfind(field, 0), 0u) << Refusal(json);
    }
}

// The check has to hold for the decoded name as well: "%2e%2e/%2e%2e/secret.bundle" becomes
// "../../secret.bundle", and "a%2fb.bundle" gains a slash. Dot segments, absolute paths and colons
// are refused as written.
TEST(CatalogFileTest, BundleFilesStayInsideTheCatalogsFolderEvenAfterPercentDecoding) {
    for (const char* file :
         {"%2e%2e/%2e%2e/secret.bundle", "a%2fb.bundle", "%2E%2E", "../x.bundle", "a/./b", "/etc/x", "c:x"}) {
        SCOPED_TRACE(file);
        // Written out by hand because Bundle always derives the file from the name.
        const std::string json = Catalog(
            R"({"name": "a", "file": ")" + std::string(file) + R"(", "hash": ")" + kHash + R"(", "size": 1})", "");
        EXPECT_EQ(Refusal(json).rfind("field bundles[0].file ", 0), 0u);
    }
}

TEST(CatalogFileTest, LimitsRefuseACatalogAndNameTheLimit) {
    // Limits this small can be reached and passed with two or three bundles.
    CatalogLimits limits;
    limits.maxBundles = 2;
    limits.maxEntries = 2;
    limits.maxDependencies = 2;
    limits.maxBundleSize = 100;
    const std::string twoEntries = Entry("x", "a") + "," + Entry("y", "a");
    CatalogData data;
    std::string error;
    // At each limit the catalog is read.
    EXPECT_TRUE(
        ParseCatalog(Catalog(Bundle("a", R"(["b"])", "100") + "," + Bundle("b"), twoEntries), data, error, limits))
        << error;
    EXPECT_TRUE(ParseCatalog(Chain(2, 1), data, error, limits)) << error;

    EXPECT_NE(Refusal(Chain(3, 1), limits).find("maxBundles"), std::string::npos);
    EXPECT_NE(Refusal(Catalog(Bundle("a"), twoEntries + "," + Entry("z", "a")), limits).find("maxEntries"),
              std::string::npos);
    // An oversized bundle is reported by its allowed range, not by the name of the limit.
    EXPECT_NE(Refusal(Catalog(Bundle("a", "[]", "101"), ""), limits).find("from 0 to 100"), std::string::npos);
    // Two bundles may need at most two others in all: each names two (written) ...
    EXPECT_NE(
        Refusal(Catalog(Bundle("a", R"(["b", "b", "b"])") + "," + Bundle("b"), ""), limits).find("maxDependencies"),
        std::string::npos);
    // ... or through a chain, counted for every bundle that holds entries.
    limits.maxBundles = 3;
    // b0 needs b1 and b2, two others in all, which is just at the limit.
    EXPECT_TRUE(ParseCatalog(Chain(3, 1), data, error, limits)) << error;
    // Cutting the closing "]}" reopens the entries array for one more entry in b1. That bundle
    // needs b2, so the total becomes 2 + 1 = 3, one over the limit.
    const std::string needsThree = Chain(3, 1).substr(0, Chain(3, 1).size() - 2) + "," + Entry("k1", "b1") + "]}";
    EXPECT_NE(Refusal(needsThree, limits).find("maxDependencies"), std::string::npos);
}

TEST(CatalogFileTest, SizesAreCheckedAtTheCapAndSummedWithoutOverflow) {
    const std::string max = std::to_string(std::numeric_limits<int64_t>::max());
    // Two bundles of 2^63 - 1 bytes each: a plain signed sum would overflow.
    const std::string two = Catalog(Bundle("a", R"(["b"])", max) + "," + Bundle("b", "[]", max), Entry("k", "a"));
    // Both sizes are over the default cap of 2^30 bytes, and the first one is named.
    EXPECT_EQ(Refusal(two).rfind("field bundles[0].size must be an integer from 0 to 1073741824", 0), 0u);

    // With the cap lifted to the largest size, the sum stays at the largest size.
    CatalogLimits limits;
    limits.maxBundleSize = std::numeric_limits<int64_t>::max();
    CatalogData data;
    std::string error;
    ASSERT_TRUE(ParseCatalog(two, data, error, limits)) << error;
    ResourceLocator locator(data, "https://127.0.0.1/c/catalog.json", "");
    LocationList found;
    ASSERT_TRUE(locator.Locate("k", "", found));
    ResourceManager manager;
    EXPECT_EQ(manager.DownloadSize(found), std::numeric_limits<int64_t>::max());
    // The edge without clamping: the largest value less one, plus one, is exactly the largest
    // value.
    EXPECT_EQ(AddByteCounts(std::numeric_limits<int64_t>::max() - 1, 1), std::numeric_limits<int64_t>::max());
}

TEST(CatalogFileTest, LongDependencyChainIsWalkedWithoutRecursion) {
    CatalogLimits limits;
    // Raised to admit the chain. A walk with one nested call per bundle would go 50,000 calls deep
    // here.
    limits.maxBundles = 50000;
    CatalogData data;
    std::string error;
    ASSERT_TRUE(ParseCatalog(Chain(50000, 1), data, error, limits)) << error;
    ResourceLocator locator(data, "c/catalog.json", "");
    LocationList found;
    ASSERT_TRUE(locator.Locate("k0", "", found));
    // The list counts the bundle itself: b0 and the 49,999 it needs, from nearest to deepest.
    ASSERT_EQ(found[0]->Dependencies.size(), 50000u);
    EXPECT_EQ(found[0]->Dependencies[0]->PrimaryKey, "b0");
    EXPECT_EQ(found[0]->Dependencies[49999]->PrimaryKey, "b49999");
}

TEST(CatalogFileTest, EntriesOfABundleShareOneDependencyList) {
    CatalogData data;
    std::string error;
    // Separate lists for 5,000 entries of 2,000 bundles each would hold 10 million items.
    ASSERT_TRUE(ParseCatalog(Chain(2000, 5000), data, error)) << error;
    ResourceLocator locator(data, "c/catalog.json", "");
    LocationList first, last;
    ASSERT_TRUE(locator.Locate("k0", "", first));
    ASSERT_TRUE(locator.Locate("k4999", "", last));
    EXPECT_EQ(first[0]->Dependencies.size(), 2000u);
    // Tests for shared storage; two equal copies would not be enough.
    EXPECT_TRUE(first[0]->Dependencies.SharesWith(last[0]->Dependencies));
}

TEST(CatalogFileTest, DependencyOrderIsDepthFirstAsListedEachBundleOnce) {
    // a needs b and c; b needs d and c; c needs a (a cycle back to the start).
    const std::string json = Catalog(Bundle("a", R"(["b", "c"])") + "," + Bundle("b", R"(["d", "c"])") + "," +
                                         Bundle("c", R"(["a"])") + "," + Bundle("d"),
                                     Entry("k", "a"));
    CatalogData data;
    std::string error;
    ASSERT_TRUE(ParseCatalog(json, data, error)) << error;
    std::vector<std::vector<size_t>> needed;
    ASSERT_TRUE(NeededBundles(data, 100, needed, error));
    // The numbers are positions in the catalog. From a (0) the walk enters b (1), then b's first
    // need d (3), then c (2). c leads back to a, already listed, and a's own mention of c adds
    // nothing.
    EXPECT_EQ(needed[0], (std::vector<size_t>{0, 1, 3, 2}));
    EXPECT_TRUE(needed[1].empty());  // b holds no entries: nothing needs its list
}

// White space around the hash is ignored, but an extra character, a missing one or an empty file
// is a mismatch.
TEST(CatalogFileTest, HashFileMatchesAroundWhiteSpaceOnly) {
    EXPECT_TRUE(HashFileMatches(" " + kHash + "\r\n", kHash));
    EXPECT_FALSE(HashFileMatches(kHash + "0", kHash));
    EXPECT_FALSE(HashFileMatches("", kHash));
    EXPECT_FALSE(HashFileMatches(kHash.substr(1), kHash));
}

}  // namespace
