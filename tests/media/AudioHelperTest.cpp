// AudioHelper: the WAV form's bytes, the samples it stores, and the MP3 of both forms decoded
// back with libmpg123.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioError.h"
#include "platform/io/FileStream.h"
#include "platform/io/IOError.h"
#include "room/media/AudioHelper.h"
#include "tests/audio/DecodeMp3.h"
#include "tests/media/MediaFixture.h"

namespace Tamsel::Testing {
namespace {

using Audio::AudioClip;
using Audio::Testing::DecodedMp3;
using Audio::Testing::DecodeMp3;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// A clip holding a tone, each channel at its own pitch.
std::shared_ptr<AudioClip> Tone(int frames, int channels, int rate) {
    // frames counts samples per channel, so the clip lasts frames / rate seconds: 48000 at 16000
    // Hz is 3 s.
    auto clip = AudioClip::Create("tone", frames, channels, rate);
    // Widened before the multiplication, so that a long clip does not overflow int.
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Samples are interleaved: with two channels, frame 3 sits at indexes 6 and 7. Channel
            // 0 sounds at 330 Hz and channel 1 at 660, so swapped or merged channels would change
            // the data. The peak of 0.4 stays clear of the clamping at 1.
            samples[i * channels + c] = static_cast<float>(0.4 * std::sin(2 * M_PI * 330 * (c + 1) * i / rate));
        }
    }
    clip->SetData(samples, 0);
    return clip;
}

// Needs a form of at least 44 bytes, which even one without samples has.
std::vector<uint8_t> Header(const IO::MemoryStream& wav) {
    const auto bytes = wav.View();
    return {bytes.begin(), bytes.begin() + 44};
}

// The samples of a WAV form, as signed 16-bit integers.
std::vector<int16_t> Pcm(const IO::MemoryStream& wav) {
    std::vector<int16_t> out;
    const auto bytes = wav.View();
    // Starts behind the 44 header bytes; the at + 1 bound drops a lone last byte and does not read
    // beyond the end.
    for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
        // Low byte first. The bytes widen to int before the shift, so 0xFF, 0xFF gives 65535,
        // which the cast turns into -1.
        out.push_back(static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8)));
    }
    return out;
}

// The encoder delay and one MPEG frame: how far a decoder without the information frame may
// be off the frames that went in.
constexpr int64_t kMp3Slack = 576 + 1152;

class AudioHelperTest : public ::testing::Test, public MediaFolder {};

TEST_F(AudioHelperTest, TheWavFormsOfThePartsClipsHaveTheirHeaderBytes) {
    // 1.5 s at 16000 Hz is 24000 frames of 2 bytes, so 48000 bytes of the 3 s clip. The size in
    // the RIFF chunk leaves out its own first 8 bytes: 44 - 8 + 48000 = 48036.
    const auto mono = AudioHelper::AudioToWavStream(Tone(48000, 1, 16000), 1.5f);
    EXPECT_EQ(mono->Length(), 44 + 48000);
    EXPECT_EQ(mono->Position(), mono->Length());  // callers rewind it
    EXPECT_THAT(Header(*mono), ElementsAreArray<uint8_t>({
                                   'R',  'I',  'F',  'F',  0xA4, 0xBB, 0x00, 0x00,  // 48036
                                   'W',  'A',  'V',  'E',  'f',  'm',  't',  ' ',
                                   0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,  // 16, PCM, 1 channel
                                   0x80, 0x3E, 0x00, 0x00, 0x00, 0x7D, 0x00, 0x00,  // 16000 Hz, 32000 bytes/s
                                   0x02, 0x00, 0x10, 0x00, 'd',  'a',  't',  'a',   // block 2, 16 bits
                                   0x80, 0xBB, 0x00, 0x00,                          // 48000
                               }));

    const auto stereo = AudioHelper::AudioToWavStream(Tone(4410, 2, 44100), 0.01f);
    // 0.01f is slightly less than 0.01, so its exact product with 44100 is about 440.99999;
    // cutting that down would lose a frame, and the count has to be 441. At 4 bytes for each
    // stereo frame this makes 1764.
    EXPECT_EQ(AudioHelper::FrameCount(*Tone(4410, 2, 44100), 0.01f), 441);
    EXPECT_EQ(stereo->Length(), 44 + 1764);
    EXPECT_THAT(Header(*stereo), ElementsAreArray<uint8_t>({
                                     'R',  'I',  'F',  'F',  0x08, 0x07, 0x00, 0x00,  // 1800
                                     'W',  'A',  'V',  'E',  'f',  'm',  't',  ' ',
                                     0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00,  // 16, PCM, 2 channels
                                     0x44, 0xAC, 0x00, 0x00, 0x10, 0xB1, 0x02, 0x00,  // 44100 Hz, 176400 bytes/s
                                     0x04, 0x00, 0x10, 0x00, 'd',  'a',  't',  'a',   // block 4, 16 bits
                                     0xE4, 0x06, 0x00, 0x00,                          // 1764
                                 }));
}

TEST_F(AudioHelperTest, SamplesAreHeldToTheirRangeBeforeTheyAreCutTo16Bits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float sample;
        int16_t stored;
    };
    // The scale is 32767 and the fraction is cut toward zero: 0.5 gives 16383.5 and is stored as
    // 16383, -0.5 as -16383, where rounding down would give -16384. 0.99999 gives 32766.67 and so
    // 32766. Values beyond 1 and the infinities stop at the ends, -1 maps to -32767, and NaN
    // becomes silence.
    const std::vector<Case> cases = {{1.0f, 32767},   {-1.0f, -32767}, {0.5f, 16383},   {0.00001f, 0},
                                     {-0.5f, -16383}, {1.5f, 32767},   {-2.0f, -32767}, {nan, 0},
                                     {inf, 32767},    {-inf, -32767},  {-0.00001f, 0},  {0.99999f, 32766}};
    // At 1000 Hz the 1 s asked for below would be 1000 frames; the count is held to the clip's
    // length, so each case is stored exactly once.
    auto clip = AudioClip::Create("table", static_cast<int>(cases.size()), 1, 1000);
    std::vector<float> samples;
    std::vector<int16_t> expected;
    for (const auto& c : cases) {
        samples.push_back(c.sample);
        expected.push_back(c.stored);
        // Checks the conversion alone, so a wrong value can be told from an error in how the WAV
        // form lays out its samples.
        EXPECT_EQ(AudioHelper::ToPcm16(c.sample), c.stored) << c.sample;
    }
    clip->SetData(samples, 0);
    EXPECT_EQ(Pcm(*AudioHelper::AudioToWavStream(clip, 1.0f)), expected);
}

TEST_F(AudioHelperTest, TheFrameCountIsHeldBetweenNothingAndTheWholeClip) {
    const auto clip = Tone(1000, 2, 8000);  // 0.125 s
    struct Case {
        float duration;
        int frames;
    };
    // 0.1 s at 8000 Hz is 800 frames, and 10 s would be 80000 but stops at the clip's 1000. Zero,
    // negative and NaN give none. 1e30 and infinity do not fit an int, so they have to be limited
    // before the conversion, not after it.
    for (const Case c :
         {Case{0, 0}, Case{-1, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 0}, Case{0.1f, 800},
          Case{0.125f, 1000}, Case{10, 1000}, Case{std::numeric_limits<float>::infinity(), 1000}, Case{1e30f, 1000}}) {
        EXPECT_EQ(AudioHelper::FrameCount(*clip, c.duration), c.frames) << c.duration;
        // Two channels of 2 bytes make 4 bytes a frame: 800 frames give 44 + 3200 = 3244. The
        // length must follow the limited count and not the duration asked for.
        EXPECT_EQ(AudioHelper::AudioToWavStream(clip, c.duration)->Length(), 44 + c.frames * 4) << c.duration;
    }
    // Past the end, the samples are the clip's own, not a second round of them.
    const auto wav = AudioHelper::AudioToWavStream(clip, 1.0f);
    // Built from the clip's whole data, so a form that wrapped round or padded with silence would
    // differ in length.
    std::vector<int16_t> expected;
    for (const float sample : clip->data()) expected.push_back(AudioHelper::ToPcm16(sample));
    EXPECT_EQ(Pcm(*wav), expected);
}

TEST_F(AudioHelperTest, TheMp3DecodesToTheClipsChannelsRateAndFramesAtItsBitRate) {
    struct Case {
        int frames, channels, rate, kbps;
        float duration;
        int expectedFrames;
    };
    // The expected frames are duration times rate: 1.5 * 16000 = 24000 and 1.9 * 48000 = 91200.
    // The 441 frames of the second case are fewer than the 1152 of one MPEG frame, so it covers
    // input that does not fill a single one.
    for (const Case c : {Case{48000, 1, 16000, 64, 1.5f, 24000}, Case{4410, 2, 44100, 128, 0.01f, 441},
                         Case{96000, 2, 48000, 192, 1.9f, 91200}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
        const auto clip = Tone(c.frames, c.channels, c.rate);
        // The path is the same for each case, so later rounds also write over the file of the
        // round before.
        const std::string path = Path("clip.mp3");
        const auto bytes = AudioHelper::AudioClipToMp3(clip, c.duration, c.kbps, path);
        EXPECT_EQ(bytes, IO::File::ReadAllBytes(path));  // the file stays, and these are its bytes
        const DecodedMp3 decoded = DecodeMp3(bytes);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.channels, c.channels);
        EXPECT_EQ(decoded.rate, c.rate);
        EXPECT_EQ(decoded.bitrate, c.kbps);
        EXPECT_EQ(decoded.mode, MPG123_CBR);
        // MP3 holds whole frames and adds the encoder's delay, so the decoded length is bounded
        // and not compared exactly: no input may be lost, and for 441 frames up to 441 + 1728 =
        // 2169 may come back.
        EXPECT_GE(decoded.frames, c.expectedFrames);
        EXPECT_LE(decoded.frames, c.expectedFrames + kMp3Slack);

        // The stream form gives the same bytes and leaves the stream open.
        auto stream = std::make_shared<IO::MemoryStream>();
        AudioHelper::AudioClipToMp3(clip, c.duration, c.kbps, stream);
        // An ASSERT, since the reads and the write that follow need an open stream. The caller
        // keeps the stream and may go on writing to it, as the last line does.
        ASSERT_TRUE(stream->IsOpen());
        EXPECT_EQ(stream->ToArray(), bytes);
        stream->Write(std::vector<uint8_t>{0});
    }
}

TEST_F(AudioHelperTest, CallingTheFileFormTwiceReplacesTheFile) {
    const std::string path = Path("twice.mp3");
    // One second at 128 kbit/s is about 16000 bytes, while the quarter second at 32 kbit/s below
    // is about 1000. The second file is the shorter one on purpose: if the old file were not
    // emptied, its tail would stay behind the new bytes.
    const auto first = AudioHelper::AudioClipToMp3(Tone(44100, 2, 44100), 1.0f, 128, path);
    const auto second = AudioHelper::AudioClipToMp3(Tone(8000, 1, 16000), 0.25f, 32, path);
    EXPECT_NE(first, second);
    // Guards the case in which the returned bytes are read back from the file, where a leftover
    // tail would be in both and the comparison with the file would still match.
    EXPECT_LT(second.size(), first.size());
    EXPECT_EQ(second, IO::File::ReadAllBytes(path));
    const DecodedMp3 decoded = DecodeMp3(second);
    EXPECT_EQ(decoded.channels, 1);
    EXPECT_EQ(decoded.rate, 16000);
    EXPECT_EQ(decoded.bitrate, 32);
}

TEST_F(AudioHelperTest, DurationZeroGivesAHeaderOnlyWavAndAnMp3WithoutAudio) {
    const auto clip = Tone(1000, 2, 44100);
    const auto wav = AudioHelper::AudioToWavStream(clip, 0);
    EXPECT_EQ(wav->Length(), 44);
    const auto header = Header(*wav);
    // Both sizes have to fit an empty form: the RIFF size at offset 4 is 44 - 8 = 36, and the data
    // size at offset 40 is 0.
    EXPECT_EQ(std::vector<uint8_t>(header.begin() + 4, header.begin() + 8), (std::vector<uint8_t>{36, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(header.begin() + 40, header.end()), (std::vector<uint8_t>{0, 0, 0, 0}));
    const auto bytes = AudioHelper::AudioClipToMp3(clip, 0, 128, Path("empty.mp3"));
    const DecodedMp3 decoded = DecodeMp3(bytes);
    // The decoder must find no frames at all, so the encoder's delay and padding must not come out
    // as a short silence.
    EXPECT_EQ(decoded.frames, 0);
    EXPECT_TRUE(decoded.samples.empty());
}

// Each failure arises at another stage. The missing folder stops the creation of the file;
// /dev/full opens normally and refuses the data, so the error appears only while writing or
// closing and must not be lost there; six channels are refused by LAME, which takes mono or
// stereo.
TEST_F(AudioHelperTest, FailuresGoToTheCallerAndNoBytesAreReturned) {
    const auto clip = Tone(4410, 2, 44100);
    // A folder that does not exist.
    EXPECT_THAT([&] { AudioHelper::AudioClipToMp3(clip, 0.1f, 128, Path("missing/out.mp3")); },
                ::testing::ThrowsMessage<IO::IOError>(HasSubstr("cannot create " + Path("missing/out.mp3"))));
    // A disk that is full: the file cannot be written whole.
    EXPECT_THAT([&] { AudioHelper::AudioClipToMp3(clip, 0.1f, 128, "/dev/full"); },
                ::testing::ThrowsMessage<IO::IOError>(HasSubstr("No space left on device")));
    // A channel count LAME refuses: no file is made.
    EXPECT_THAT([&] { AudioHelper::AudioClipToMp3(AudioClip::Create("six", 100, 6, 44100), 1, 128, Path("six.mp3")); },
                ::testing::ThrowsMessage<Audio::AudioError>(HasSubstr("LAME refuses 6 channels")));
    // The encoder has to accept the format before the file is created, or a refused clip would
    // leave an empty file behind.
    EXPECT_FALSE(IO::File::Exists(Path("six.mp3")));
    auto stream = std::make_shared<IO::MemoryStream>();
    EXPECT_THROW(AudioHelper::AudioClipToMp3(AudioClip::Create("six", 100, 6, 44100), 1, 128, stream),
                 Audio::AudioError);
    // The stream form keeps the same rule: a refused clip adds nothing to the caller's stream.
    EXPECT_EQ(stream->Length(), 0);
    // No clip, no stream.
    EXPECT_THROW(AudioHelper::AudioToWavStream(nullptr, 1), std::invalid_argument);
    // The null pointer is given its type so that the call picks the stream form and not the one
    // that takes a path.
    EXPECT_THROW(AudioHelper::AudioClipToMp3(clip, 1, 128, std::shared_ptr<IO::MemoryStream>()), std::invalid_argument);
}

}  // namespace
}  // namespace Tamsel::Testing
