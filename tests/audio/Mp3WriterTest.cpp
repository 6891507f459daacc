// The MP3 writer over real LAME, its output decoded back with libmpg123.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/audio/AudioError.h"
#include "platform/audio/Mp3Writer.h"
#include "platform/io/FileStream.h"
#include "platform/io/IOError.h"
#include "platform/io/MemoryStream.h"
#include "tests/audio/DecodeMp3.h"
#include "tests/audio/Tone.h"

namespace Tamsel::Audio::Testing {
namespace {

using ::testing::HasSubstr;

// Encodes generated PCM tones with Mp3Writer and decodes the result with DecodeMp3, which does not
// use the clip reader, so that an error shared by writer and reader cannot hide. Most tests write
// to a MemoryStream, through Encode where only the bytes matter; the others use files in a
// temporary folder made and removed around each test. The tests rely on an order of calls: the
// writer has to be closed or destroyed before its output is complete.
class Mp3WriterTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    Mp3WriterTest() : folder_(std::filesystem::temp_directory_path() / ("mp3writer-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
    }
    ~Mp3WriterTest() override { std::filesystem::remove_all(folder_); }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    // The MP3 of `pcm` in `format`, made in memory.
    static std::vector<uint8_t> Encode(const std::vector<uint8_t>& pcm, const WaveFormat& format,
                                       Mp3Encoding encoding) {
        IO::MemoryStream out;
        Mp3Writer writer(out, format, encoding);
        writer.Write(pcm);
        // Closed by hand, since the bytes are copied on the next line while the writer still
        // exists.
        writer.Close();
        return out.ToArray();
    }

    std::filesystem::path folder_;
};

TEST_F(Mp3WriterTest, ConstantBitRateOutputDecodesToTheSameFramesChannelsAndRate) {
    struct Case {
        int rate, channels, kbps, frames;
        bool informationFrame;  // at 8 kbit/s a frame has no room for it
    };
    // The cases cover mono and stereo, and lengths from a single frame to 100000. 441 and 1 are
    // shorter than one MPEG frame of 1152, so these outputs are mostly padding.
    for (const Case c : {Case{16000, 1, 64, 24000, true}, Case{44100, 2, 128, 441, true},
                         Case{48000, 2, 320, 100000, true}, Case{8000, 1, 8, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        const WaveFormat format = WaveFormat::Pcm(c.rate, c.channels);
        IO::MemoryStream out;
        Mp3Writer writer(out, format, Mp3Encoding::ConstantBitRate(c.kbps));
        // The output keeps the input's rate; if LAME resampled, the frame counts compared below
        // would no longer match.
        EXPECT_EQ(writer.outputSampleRate(), c.rate);
        EXPECT_EQ(writer.bitRate(), c.kbps);
        writer.Write(TonePcm16(c.frames, c.channels, c.rate));
        writer.Close();
        const DecodedMp3 decoded = DecodeMp3(out.View());
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.channels, c.channels);
        EXPECT_EQ(decoded.rate, c.rate);
        EXPECT_EQ(decoded.bitrate, c.kbps);
        EXPECT_EQ(decoded.mode, MPG123_CBR);
        // The information frame lets the decoder drop the encoder delay and padding; without
        // it they stay: the encoder delay and less than 1152 frames of padding.
        if (c.informationFrame) {
            EXPECT_EQ(decoded.frames, c.frames);
        } else {
            // For the one-frame case the count must be at least 1 plus the encoder delay, and less
            // than 1153 plus that delay.
            EXPECT_GE(decoded.frames, c.frames + writer.encoderDelay());
            EXPECT_LT(decoded.frames, c.frames + writer.encoderDelay() + 1152);
        }
    }
}

TEST_F(Mp3WriterTest, PresetsChooseLamesModes) {
    const WaveFormat format = WaveFormat::Pcm(44100, 2);
    const auto pcm = TonePcm16(44100, 2, 44100);
    // The same PCM goes through three presets, and the mode read back from the stream tells which
    // kind of encoding was chosen: here an average bit rate, for 1001 a variable one.
    const DecodedMp3 average = DecodeMp3(Encode(pcm, format, Mp3Encoding::Preset(128)));
    ASSERT_TRUE(average.ok) << average.error;
    EXPECT_EQ(average.mode, MPG123_ABR);
    EXPECT_EQ(average.frames, 44100);
    const DecodedMp3 standard = DecodeMp3(Encode(pcm, format, Mp3Encoding::Preset(1001)));
    ASSERT_TRUE(standard.ok) << standard.error;
    EXPECT_EQ(standard.mode, MPG123_VBR);
    // A number that is no preset leaves LAME's defaults: a constant 128 kbit/s.
    const DecodedMp3 none = DecodeMp3(Encode(pcm, format, Mp3Encoding::Preset(2000)));
    EXPECT_EQ(none.mode, MPG123_CBR);
    EXPECT_EQ(none.bitrate, 128);
}

TEST_F(Mp3WriterTest, FramesSplitAcrossWritesGiveTheSameOutputAsOneWrite) {
    const WaveFormat format = WaveFormat::Pcm(22050, 2);
    const auto pcm = TonePcm16(30000, 2, 22050);
    const auto whole = Encode(pcm, format, Mp3Encoding::ConstantBitRate(96));
    IO::MemoryStream out;
    Mp3Writer writer(out, format, Mp3Encoding::ConstantBitRate(96));
    for (size_t at = 0; at < pcm.size();) {
        // The size depends on the position: the first pieces are 1, 2 and 4 bytes long, and later
        // ones reach up to 4099. A stereo 16-bit frame has 4 bytes, so the writer has to keep the
        // rest of a cut frame for the next write. The minimum stops the last piece at the end of
        // the data.
        const size_t piece = std::min<size_t>(pcm.size() - at, 1 + at % 4099);  // odd sizes cut frames apart
        writer.Write(std::span<const uint8_t>(pcm.data() + at, piece));
        at += piece;
    }
    // Length counts the PCM bytes taken in, here 30000 frames of 4 bytes or 120000, and not the
    // MP3 bytes put out.
    EXPECT_EQ(writer.Length(), static_cast<int64_t>(pcm.size()));
    writer.Close();
    // Compares byte for byte, so a frame lost, doubled or shifted at a cut would show.
    EXPECT_EQ(out.ToArray(), whole);
}

TEST_F(Mp3WriterTest, RefusesFormatsLameOrTheWriterDoesNotTakeBeforeMakingAnyOutput) {
    struct Case {
        const char* name;
        WaveFormat format;
        const char* error;
    };
    WaveFormat misaligned = WaveFormat::Pcm(44100, 2);
    // Two channels of 16 bits need 4 bytes per frame, so a block size of 2 contradicts the other
    // fields.
    misaligned.blockAlign = 2;
    WaveFormat floats = WaveFormat::Pcm(44100, 1, 32);
    floats.encoding = WaveFormatEncoding::IeeeFloat;
    const std::vector<Case> cases = {
        {"three channels", WaveFormat::Pcm(44100, 3), "LAME refuses 3 channels"},
        {"no channels", WaveFormat::Pcm(44100, 0), "LAME refuses 0 channels"},
        {"rate 0", WaveFormat::Pcm(0, 1), "LAME refuses a sample rate of 0"},
        {"negative rate", WaveFormat::Pcm(-8000, 1), "LAME refuses a sample rate of -8000"},
        {"8-bit", WaveFormat::Pcm(44100, 1, 8), "the MP3 writer takes 16-bit PCM, not 8-bit PCM, 1 channel, 44100 Hz"},
        {"24-bit", WaveFormat::Pcm(44100, 2, 24), "the MP3 writer takes 16-bit PCM, not 24-bit PCM"},
        {"float", floats, "the MP3 writer takes 16-bit PCM, not 32-bit float"},
        {"misaligned", misaligned, "the block size of 2 bytes does not match 16-bit PCM, 2 channels"},
    };
    const std::string kept = Path("kept.mp3");
    // A file with known content stands at the target path, to show whether a refused format
    // touches it.
    IO::File::WriteAllBytes(kept, std::vector<uint8_t>{1, 2, 3});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The format has to be checked before the file is opened for writing, because opening
            // it would already empty it.
            Mp3Writer writer(kept, c.format, Mp3Encoding::ConstantBitRate(128));
            ADD_FAILURE() << "taken";
        } catch (const AudioError& error) {
            // Some of the expected texts are only the beginning of the message, hence the search
            // for a part.
            EXPECT_THAT(error.what(), HasSubstr(c.error));
        }
        EXPECT_EQ(IO::File::ReadAllBytes(kept), (std::vector<uint8_t>{1, 2, 3}));  // never emptied
        IO::MemoryStream out;
        // The stream constructor must refuse the same formats, and with a preset as well as with a
        // constant bit rate.
        EXPECT_THROW(Mp3Writer(out, c.format, Mp3Encoding::Preset(128)), AudioError);
        EXPECT_EQ(out.Length(), 0);
    }
}

TEST_F(Mp3WriterTest, WritesIntoAStreamFromItsPositionAndLeavesItOpen) {
    IO::MemoryStream out;
    const std::vector<uint8_t> before = {'I', 'D', '3', 'x'};
    // These four bytes move the stream's position, so the MP3 has to start at offset 4.
    out.Write(before);
    const WaveFormat format = WaveFormat::Pcm(32000, 1);
    {
        Mp3Writer writer(out, format, Mp3Encoding::ConstantBitRate(64));
        writer.Write(TonePcm16(5000, 1, 32000));
        writer.Close();
        EXPECT_FALSE(writer.IsOpen());
        // Writing after Close throws and adds nothing, even though the stream below is still open.
        EXPECT_THROW(writer.Write(before), IO::IOError);
    }
    ASSERT_TRUE(out.IsOpen());
    // The position must be at the end, or whatever the caller writes next would overwrite part of
    // the MP3.
    EXPECT_EQ(out.Position(), out.Length());
    const auto bytes = out.ToArray();
    // The bytes in front must survive, which they would not if the writer went back to offset 0
    // instead of its own start.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), before);
    const DecodedMp3 decoded = DecodeMp3(std::span<const uint8_t>(bytes).subspan(4));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    // The exact count depends on a usable information frame, so that frame must have been placed
    // correctly behind the four bytes.
    EXPECT_EQ(decoded.frames, 5000);
}

TEST_F(Mp3WriterTest, AFileIsOnlyFinishedWhenAllOfItWasWritten) {
    const WaveFormat format = WaveFormat::Pcm(44100, 2);
    const auto pcm = TonePcm16(44100, 2, 44100);

    try {
        Mp3Writer writer(Path("no-such-folder/out.mp3"), format, Mp3Encoding::ConstantBitRate(128));
        ADD_FAILURE() << "a file was made in a missing folder";
    } catch (const IO::IOError& error) {
        // The message has to name the path and the system's reason, not only report that something
        // failed.
        EXPECT_THAT(error.what(), HasSubstr("cannot create " + Path("no-such-folder/out.mp3") + ": No such file"));
    }

    // A full disk: the failure shows at the latest when the writer closes.
    EXPECT_THROW(
        {
            Mp3Writer writer("/dev/full", format, Mp3Encoding::ConstantBitRate(128));
            writer.Write(pcm);
            writer.Close();
        },
        IO::IOError);

    // Left to its destructor, a writer still finishes the file.
    {
        Mp3Writer writer(Path("kept.mp3"), format, Mp3Encoding::ConstantBitRate(128));
        writer.Write(pcm);
    }
    // All 44100 frames come back without extra padding, so the destructor completed the
    // information frame as well as the audio.
    EXPECT_EQ(DecodeMp3(IO::File::ReadAllBytes(Path("kept.mp3"))).frames, 44100);
}

TEST_F(Mp3WriterTest, NothingWrittenGivesAnMp3WithoutAudio) {
    const auto bytes = Encode({}, WaveFormat::Pcm(44100, 2), Mp3Encoding::ConstantBitRate(128));
    // Even without PCM the writer puts out some bytes, but the decoder gets no samples from them.
    EXPECT_FALSE(bytes.empty());
    const DecodedMp3 decoded = DecodeMp3(bytes);
    EXPECT_EQ(decoded.frames, 0);
    EXPECT_TRUE(decoded.samples.empty());
}

}  // namespace
}  // namespace Tamsel::Audio::Testing
