// The WAV reader: the formats it takes, the chunks it skips, the faults it names, and its
// stream of sample bytes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/WavReader.h"
#include "platform/io/FileStream.h"
#include "platform/io/IOError.h"
#include "platform/io/MemoryStream.h"
#include "tests/audio/WavBytes.h"

namespace Tamsel::Audio::Testing {
namespace {

using ::testing::HasSubstr;

// These tests build WAV images in memory with WavBytes, open them with WavReader, and check the
// parsed format, the sample bytes and the exact text of each fault. Samples supplies the filler:
// byte i is i * 7 + 1 cut to eight bits, so four bytes are 1, 8, 15, 22 and a read from the wrong
// offset shows up. Fault turns a refusal by the constructor into text for the table of malformed
// files. The remaining tests read and seek within the data chunk and settle who closes the source.
std::vector<uint8_t> Samples(size_t bytes) {
    std::vector<uint8_t> out(bytes);
    for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(i * 7 + 1);
    return out;
}

// The fault the reader names for these bytes, or "" when it takes them.
std::string Fault(const std::vector<uint8_t>& bytes, const AudioLimits& limits = {}) {
    // Building the reader is enough to provoke a fault, because the header and chunks are parsed
    // in its constructor. Only AudioError becomes text; an exception of another kind leaves this
    // function and fails the test.
    IO::MemoryStream stream(bytes);
    try {
        WavReader reader(stream, limits);
        return "";
    } catch (const AudioError& error) {
        return error.what();
    }
}

TEST(WavReaderTest, TakesPcmAndFloatFormatsPlainAndExtensibleAndReadsTheirSamplesAsFloats) {
    struct Case {
        const char* name;
        WavBytes file;
        std::vector<uint8_t> data;  // two frames of one channel: the largest and the smallest value
        WaveFormatEncoding encoding;
        int bits;
        float first, second;
    };
    // Sample bytes are little-endian. In the 16-bit row FF 7F is 32767, which becomes 32767 /
    // 32768, and 00 80 is -32768, which becomes -1. Eight-bit samples are unsigned around 128, so
    // 0xFF gives 127 / 128 and 0x00 gives -1. Float samples pass through unscaled: 00 00 C0 3F is
    // 1.5 and stays above 1.
    const std::vector<Case> cases = {
        {"8-bit PCM", WavBytes().Fmt(1, 1, 8000, 8), {0xFF, 0x00}, WaveFormatEncoding::Pcm, 8, 127 / 128.0f, -1},
        {"16-bit PCM",
         WavBytes().Fmt(1, 1, 8000, 16),
         {0xFF, 0x7F, 0x00, 0x80},
         WaveFormatEncoding::Pcm,
         16,
         32767 / 32768.0f,
         -1},
        {"24-bit PCM",
         WavBytes().Fmt(1, 1, 8000, 24),
         {0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80},
         WaveFormatEncoding::Pcm,
         24,
         8388607 / 8388608.0f,
         -1},
        {"32-bit PCM",
         WavBytes().Fmt(1, 1, 8000, 32),
         {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x80},
         WaveFormatEncoding::Pcm,
         32,
         0.5f,
         -1},
        {"32-bit float",
         WavBytes().Fmt(3, 1, 8000, 32),
         {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xBF},
         WaveFormatEncoding::IeeeFloat,
         32,
         1.5f,
         -0.5f},
        {"64-bit float",
         WavBytes().Fmt(3, 1, 8000, 64),
         {0, 0, 0, 0, 0, 0, 0xD0, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0xBF},
         WaveFormatEncoding::IeeeFloat,
         64,
         0.25f,
         -1},
        {"extensible 16-bit PCM",
         WavBytes().FmtExtensible(1, 1, 8000, 16),
         {0x00, 0x40, 0x00, 0xC0},
         WaveFormatEncoding::Pcm,
         16,
         0.5f,
         -0.5f},
        {"extensible 32-bit float",
         WavBytes().FmtExtensible(3, 1, 8000, 32),
         {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0xBF},
         WaveFormatEncoding::IeeeFloat,
         32,
         1,
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is const and Data appends to the builder it is called on, so the data chunk
        // goes onto a copy.
        IO::MemoryStream stream(WavBytes(c.file).Data(c.data).Bytes());
        WavReader reader(stream);
        EXPECT_EQ(reader.waveFormat().encoding, c.encoding);
        EXPECT_EQ(reader.waveFormat().bitsPerSample, c.bits);
        EXPECT_EQ(reader.waveFormat().channels, 1);
        EXPECT_EQ(reader.waveFormat().sampleRate, 8000);
        // Each row holds two values on one channel, so two frames are expected whatever the sample
        // width.
        EXPECT_EQ(reader.frameCount(), 2);
        // The reader has already moved the stream past the header. FromWav parses the file from
        // its RIFF header again, so the position has to return to the start first.
        stream.Seek(0);
        const auto clip = AudioClip::FromWav(stream, "clip");
        // This stops the test before the two samples are indexed if the clip has another length.
        ASSERT_EQ(clip->samples(), 2);
        // Exact comparison works because the integer samples are divided by powers of two. Even
        // the 24-bit quotient 8388607 / 8388608 fits a float without rounding.
        EXPECT_EQ(clip->data()[0], c.first);
        EXPECT_EQ(clip->data()[1], c.second);
    }
}

TEST(WavReaderTest, SkipsUnknownChunksWithTheirPaddingAndIgnoresWhatFollowsTheData) {
    const auto data = Samples(8);
    // The LIST contents are 5 bytes and are padded to 6. A reader that skipped only the declared 5
    // would take the pad byte as the start of the next chunk's name and lose its place.
    const auto bytes = WavBytes()
                           .Chunk("LIST", {'I', 'N', 'F', 'O', 'x'})  // odd: one pad byte follows
                           .Fmt(1, 2, 22050, 16)
                           .Chunk("fact", {1, 0, 0, 0})
                           .Data(data)
                           .Chunk("id3 ", Samples(3))
                           .Bytes();
    IO::MemoryStream stream(bytes);
    WavReader reader(stream);
    EXPECT_EQ(reader.waveFormat(), WaveFormat::Pcm(22050, 2));
    // The length counts the 8 bytes of the data chunk, not the whole file.
    EXPECT_EQ(reader.Length(), 8);
    // The buffer is larger than the data chunk, so a reader that ran on would return bytes of the
    // chunk that follows. It must report 8, and the buffer is then cut to that count before it is
    // compared.
    std::vector<uint8_t> read(20);
    EXPECT_EQ(reader.Read(read), 8u);
    read.resize(8);
    EXPECT_EQ(read, data);
    EXPECT_EQ(reader.Read(read), 0u);
}

TEST(WavReaderTest, RefusesEachMalformedFileNamingItsFault) {
    // The limits are set low so that a few bytes are enough to cross them, for example 66 bytes of
    // data against a limit of 64.
    AudioLimits tight;
    tight.maxDataBytes = 64;
    tight.maxChunks = 3;
    tight.maxChannels = 2;
    tight.maxSampleRate = 48000;
    // Four bytes make two whole frames of 16-bit mono, so rows that use them do not also trip the
    // check for partial frames.
    const auto pcm = Samples(4);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* fault;
    };
    // Each row expects one message, so the order of the reader's checks matters wherever a file
    // has more than one thing wrong. The row with too many chunks puts three unknown chunks and
    // the fmt chunk before the data, four against a limit of 3. The row with part of a frame has 6
    // bytes of data for 4-byte frames, leaving 2 over. In the last row the unprintable bytes of
    // the chunk name appear in the message as hexadecimal escapes.
    const std::vector<Case> cases = {
        {"nothing", {}, "WAV: the file ends inside the RIFF header (12 bytes)"},
        {"big-endian RIFF", WavBytes("WAVE", "RIFX").Bytes(), "WAV: not a RIFF file: it begins with \"RIFX\""},
        {"another RIFF form", WavBytes("AVI ").Bytes(), "WAV: not a WAVE form: the RIFF form is \"AVI \""},
        {"no chunks", WavBytes().Bytes(), "WAV: no fmt chunk before the end of the file"},
        {"no data", WavBytes().Fmt(1, 1, 8000, 16).Bytes(), "WAV: no data chunk before the end of the file"},
        {"cut in a chunk header", WavBytes().Raw({'f', 'm', 't'}).Bytes(), "WAV: the file ends inside a chunk header"},
        {"data first", WavBytes().Data(pcm).Fmt(1, 1, 8000, 16).Bytes(),
         "WAV: the data chunk comes before the fmt chunk"},
        {"short fmt", WavBytes().Chunk("fmt ", Samples(14)).Bytes(),
         "WAV: the fmt chunk of 14 bytes is shorter than 16 bytes"},
        {"long fmt", WavBytes().Chunk("fmt ", Samples(5000)).Bytes(),
         "WAV: the fmt chunk of 5000 bytes is longer than 4096 bytes"},
        {"fmt past the end", WavBytes().Chunk("fmt ", Samples(16), 18).Bytes(),
         "WAV: the fmt chunk of 18 bytes runs past the end of the file (16 bytes left)"},
        {"two fmt", WavBytes().Fmt(1, 1, 8000, 16).Fmt(1, 1, 8000, 16).Bytes(), "WAV: a second fmt chunk"},
        {"MP3 inside", WavBytes().Fmt(0x55, 1, 8000, 0, 1).Data(pcm).Bytes(),
         "WAV: format 0x0055 is not supported: only integer PCM (1) and IEEE float (3)"},
        {"extensible of another kind", WavBytes().FmtExtensible(2, 1, 8000, 16).Data(pcm).Bytes(),
         "WAV: the extensible format's sub-format is neither integer PCM nor IEEE float"},
        {"no channels", WavBytes().Fmt(1, 0, 8000, 16).Data(pcm).Bytes(), "WAV: the format declares 0 channels"},
        {"many channels", WavBytes().Fmt(1, 3, 8000, 16).Data(Samples(6)).Bytes(),
         "WAV: the format declares 3 channels, more than the limit of 2 (maxChannels)"},
        {"rate 0", WavBytes().Fmt(1, 1, 0, 16).Data(pcm).Bytes(), "WAV: the format declares a sample rate of 0"},
        {"rate too high", WavBytes().Fmt(1, 1, 96000, 16).Data(pcm).Bytes(),
         "WAV: the format declares a sample rate of 96000, more than the limit of 48000 (maxSampleRate)"},
        {"12-bit PCM", WavBytes().Fmt(1, 1, 8000, 12, 2).Data(pcm).Bytes(),
         "WAV: 12 bits per sample are not supported for integer PCM (8, 16, 24 or 32)"},
        {"16-bit float", WavBytes().Fmt(3, 1, 8000, 16).Data(pcm).Bytes(),
         "WAV: 16 bits per sample are not supported for IEEE float (32 or 64)"},
        {"wrong block size", WavBytes().Fmt(1, 2, 8000, 16, 2).Data(pcm).Bytes(),
         "WAV: the block size of 2 bytes does not match 2 channels of 16 bits (4 bytes)"},
        {"data past the end", WavBytes().Fmt(1, 1, 8000, 16).Data(pcm, 40).Bytes(),
         "WAV: the data chunk of 40 bytes runs past the end of the file (4 bytes left)"},
        {"part of a frame", WavBytes().Fmt(1, 2, 8000, 16).Data(Samples(6)).Bytes(),
         "WAV: the data chunk of 6 bytes is not a whole number of frames of 4 bytes"},
        {"too much data", WavBytes().Fmt(1, 1, 8000, 16).Data(Samples(66)).Bytes(),
         "WAV: the data chunk of 66 bytes is larger than the limit of 64 bytes (maxDataBytes)"},
        {"too many chunks",
         WavBytes().Chunk("a   ", {}).Chunk("b   ", {}).Chunk("c   ", {}).Fmt(1, 1, 8000, 16).Data(pcm).Bytes(),
         "WAV: more than 3 chunks before the data chunk (maxChunks)"},
        {"unknown chunk past the end", WavBytes().Chunk("\x01zz\xff", Samples(2), 1000).Bytes(),
         "WAV: the chunk \"\\x01zz\\xFF\" of 1000 bytes runs past the end of the file (2 bytes left)"},
    };
    // The same tight limits apply to every row, and the comparison covers the whole message, so a
    // change of wording in the reader has to be made here too.
    for (const auto& c : cases) EXPECT_EQ(Fault(c.bytes, tight), c.fault) << c.name;
}

// Positions in the reader count from the first sample byte, not from the start of the file.
TEST(WavReaderTest, ReadsTheDataChunkInPiecesAndSeeksWithinIt) {
    const auto data = Samples(12);
    IO::MemoryStream stream(WavBytes().Fmt(1, 1, 8000, 16).Data(data).Bytes());
    WavReader reader(stream);
    std::vector<uint8_t> piece(5);
    EXPECT_EQ(reader.Read(piece), 5u);
    EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 5), piece);
    EXPECT_EQ(reader.Position(), 5);
    // Ten of the 12 data bytes lie before this position, so the next read into a 5-byte buffer
    // returns 2.
    reader.Seek(10);
    EXPECT_EQ(reader.Read(piece), 2u);
    // Only the first two bytes of the buffer come from this read, so the check stays within them.
    EXPECT_EQ(piece[0], data[10]);
    // The reader is a stream for reading only, and writing to it throws the stream error rather
    // than AudioError.
    EXPECT_THROW(reader.Write(piece), IO::IOError);
    reader.Close();
    EXPECT_TRUE(stream.IsOpen());  // a borrowed source stays open
    EXPECT_THROW(reader.Read(piece), IO::IOError);
}

TEST(WavReaderTest, OpensFilesItOwnsAndClosesThemAndNamesAMissingFile) {
    const auto folder = std::filesystem::temp_directory_path() / ("wavreader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "in.wav").string();
    IO::File::WriteAllBytes(path, WavBytes().Fmt(1, 1, 8000, 16).Data(Samples(4)).Bytes());
    auto reader = WavReader::Open(path);
    // Four bytes of 16-bit mono data are two frames.
    EXPECT_EQ(reader->frameCount(), 2);
    reader->Close();
    EXPECT_FALSE(reader->IsOpen());
    try {
        // A file that cannot be opened is reported as IOError with the path and the system's
        // reason. AudioError is kept for contents that are not acceptable, so callers of Open have
        // both kinds to expect.
        WavReader::Open((folder / "missing.wav").string());
        FAIL() << "a missing file opened";
    } catch (const IO::IOError& error) {
        EXPECT_THAT(error.what(), HasSubstr("cannot open " + (folder / "missing.wav").string() + ": No such file"));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Tamsel::Audio::Testing
