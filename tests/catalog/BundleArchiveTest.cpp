// The bundle file format: what is written reads back, and damage of any kind is refused.
#include <gtest/gtest.h>

#include "platform/catalog/BundleArchive.h"
#include "platform/catalog/ContentPath.h"

namespace {

using Tamsel::Catalog::BundleArchive;

// The explicit length is needed because the bytes start with a NUL: built from the bare literal,
// the string would be empty. The entry checks that contents are kept by length, not up to a
// terminator.
const std::map<std::string, std::string> kEntries = {{"Assets/a.txt", "alpha"}, {"Assets/b.bytes", std::string("\0\1\2", 3)}};

TEST(BundleArchive, WrittenEntriesReadBack) {
    std::string error;
    auto archive = BundleArchive::Read(BundleArchive::Write(kEntries), error);
    ASSERT_TRUE(archive) << error;
    EXPECT_EQ(archive->entries(), kEntries);
    EXPECT_EQ(*archive->Find("Assets/b.bytes"), std::string("\0\1\2", 3));
    // A missing name gives a null pointer, so callers must check before dereferencing as the line
    // above does.
    EXPECT_EQ(archive->Find("Assets/none"), nullptr);
}

TEST(BundleArchive, DamagedFilesAreRefused) {
    const std::string good = BundleArchive::Write(kEntries);
    std::string flipped = good;
    // Flips a single bit and keeps the length, so size checks alone cannot notice it.
    flipped[20] ^= 0x40;
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"magic only", good.substr(0, 4)},
        {"cut in an entry", good.substr(0, 30)},
        {"digest cut", good.substr(0, good.size() - 1)},
        {"flipped byte", flipped},
        {"trailing byte", good + "x"},
        {"other magic", "XXXX" + good.substr(4)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Fresh for each case, so a message from an earlier case cannot satisfy the check below.
        std::string error;
        EXPECT_EQ(BundleArchive::Read(bytes, error), nullptr);
        EXPECT_NE(error, "");
    }
}

TEST(ContentPath, OnlyPlainRelativePathsStayInside) {
    for (const char* good : {"ui.bundle", "a/b.bundle", "a.b/c-d_e.bundle"}) {
        EXPECT_TRUE(Tamsel::Catalog::IsContainedRelativePath(good)) << good;
    }
    // Some of these would stay inside the folder, such as "./a" and "a//b", but are still refused.
    for (const char* bad : {"", "/etc/passwd", "../x", "a/../../x", "a//b", "./a", "a\\b", "c:x", "a/"}) {
        EXPECT_FALSE(Tamsel::Catalog::IsContainedRelativePath(bad)) << bad;
    }
}

}  // namespace
