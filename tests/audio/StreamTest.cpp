// The byte streams under the sound code: memory and files, and their failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/io/FileStream.h"
#include "platform/io/IOError.h"
#include "platform/io/MemoryStream.h"

namespace Tamsel::IO {
namespace {

using ::testing::HasSubstr;

// These tests pin down how the byte streams behave at their edges. MemoryStream is driven through
// one long sequence in which each step depends on the position and contents left by the one
// before, so the lines cannot be reordered. ReadExactly is checked for a stream that is too short.
// The file tests write and read a real file in a temporary folder, then provoke errors from the
// system and compare the text of the IOError.
TEST(StreamTest, MemoryStreamReadsWritesSeeksAndKeepsItsBytesAfterClosing) {
    MemoryStream stream;
    stream.Write(std::vector<uint8_t>{1, 2, 3, 4});
    EXPECT_EQ(stream.Position(), 4);
    stream.Seek(2);
    stream.Write(std::vector<uint8_t>{9});
    stream.Seek(6);  // past the end: the gap reads as zeros once written behind
    stream.Write(std::vector<uint8_t>{7});
    EXPECT_EQ(stream.ToArray(), (std::vector<uint8_t>{1, 2, 9, 4, 0, 0, 7}));
    stream.Seek(1);
    std::vector<uint8_t> two(2);
    EXPECT_EQ(stream.Read(two), 2u);
    EXPECT_EQ(two, (std::vector<uint8_t>{2, 9}));
    // Seeking past the end is allowed, and reading there gives a count of 0 instead of an error.
    // Only a negative position throws.
    stream.Seek(100);
    EXPECT_EQ(stream.Read(two), 0u);
    EXPECT_THROW(stream.Seek(-1), IOError);

    MemoryStream copy;
    stream.Seek(3);
    // The copy starts at the current position, 3, and runs to the end. All four remaining bytes
    // arrive although the second argument is 2, so that argument does not cap the total.
    stream.CopyTo(copy, 2);
    EXPECT_EQ(copy.ToArray(), (std::vector<uint8_t>{4, 0, 0, 7}));

    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_THROW(stream.Read(two), IOError);
    EXPECT_THROW(stream.Write(two), IOError);
    EXPECT_EQ(stream.ToArray().size(), 7u);
    stream.Close();  // twice: nothing
}

TEST(StreamTest, ReadExactlyNamesAStreamThatEndsEarly) {
    MemoryStream stream(std::vector<uint8_t>{1, 2, 3});
    std::vector<uint8_t> four(4);
    try {
        stream.ReadExactly(four);
        FAIL();
    } catch (const IOError& error) {
        EXPECT_STREQ(error.what(), "the stream ended after 3 of 4 bytes");
    }
}

TEST(StreamTest, FilesReportTheSystemsReasonsAndADeviceThatNeverEnds) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("streams-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "a.bin").string();
    File::WriteAllBytes(path, std::vector<uint8_t>{5, 6, 7});
    EXPECT_TRUE(File::Exists(path));
    EXPECT_FALSE(File::Exists(folder.string()));
    EXPECT_EQ(File::ReadAllBytes(path), (std::vector<uint8_t>{5, 6, 7}));
    {
        auto file = FileStream::Open(path, FileMode::Open);
        EXPECT_EQ(file->Length(), 3);
        file->Seek(1);
        std::vector<uint8_t> one(1);
        EXPECT_EQ(file->Read(one), 1u);
        EXPECT_EQ(one[0], 6);
        // A file opened with FileMode::Open can be read here, but writing to it throws.
        EXPECT_THROW(file->Write(one), IOError);
    }
    EXPECT_THAT([&] { File::ReadAllBytes((folder / "none").string()); },
                ::testing::ThrowsMessage<IOError>(HasSubstr("cannot open " + (folder / "none").string())));
    EXPECT_THAT([&] { File::WriteAllBytes((folder / "x" / "y").string(), std::vector<uint8_t>{1}); },
                ::testing::ThrowsMessage<IOError>(HasSubstr("cannot create")));
    // Linux opens this device normally and fails its writes for lack of space, so the error must
    // come from writing, not from opening.
    EXPECT_THAT([] { File::WriteAllBytes("/dev/full", std::vector<uint8_t>(100000, 1)); },
                ::testing::ThrowsMessage<IOError>(HasSubstr("No space left on device")));
    // This device never reports an end, so only the limit of 1000 bytes can stop the read.
    EXPECT_THAT([] { File::ReadAllBytes("/dev/zero", 1000); },
                ::testing::ThrowsMessage<IOError>(HasSubstr("it is longer than 1000 bytes")));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Tamsel::IO
