// Clips: made in memory, their data read and written within bounds, decoded from MP3.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/Mp3Writer.h"
#include "platform/io/MemoryStream.h"
#include "tests/audio/Tone.h"

namespace Tamsel::Audio::Testing {
namespace {

using ::testing::HasSubstr;

// Tests AudioClip without a sound device: its size checks, its bounded reads and writes, and its
// decoding of MP3 bytes. The MP3 input is made on the spot by Mp3Writer from a generated tone, so
// the decoded samples can be compared with the formula of the tone. Sizes are given in frames,
// while the data holds one value per channel for each frame.
TEST(AudioClipTest, CreateChecksItsSizesAndGivesASilentClip) {
    const auto clip = AudioClip::Create("voice", 4410, 2, 44100);
    EXPECT_EQ(clip->name(), "voice");
    EXPECT_EQ(clip->samples(), 4410);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    // 4410 frames at 44100 Hz last 0.1 s; the two channels double the stored values to 8820 but
    // not the length.
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    EXPECT_EQ(clip->data().size(), 8820u);
    EXPECT_EQ(std::count(clip->data().begin(), clip->data().end(), 0.0f), 8820);
    EXPECT_EQ(AudioClip::Create("empty", 0, 1, 8000)->length(), 0);

    AudioLimits small;
    // The limit counts the values of all channels together: 50 frames of 2 channels make exactly
    // 100 and pass, 51 make 102 and fail.
    small.maxClipSamples = 100;
    EXPECT_THROW(AudioClip::Create("x", -1, 1, 8000), AudioError);
    EXPECT_THROW(AudioClip::Create("x", 10, 0, 8000), AudioError);
    EXPECT_THROW(AudioClip::Create("x", 10, 1, 0), AudioError);
    EXPECT_NO_THROW(AudioClip::Create("x", 50, 2, 8000, small));
    try {
        AudioClip::Create("x", 51, 2, 8000, small);
        FAIL();
    } catch (const AudioError& error) {
        EXPECT_STREQ(error.what(), "a clip of 102 samples is larger than the limit of 100 (maxClipSamples)");
    }
}

TEST(AudioClipTest, GetAndSetDataStayInsideTheClip) {
    const auto clip = AudioClip::Create("c", 3, 2, 8000);
    const std::vector<float> values = {1, 2, 3, 4};
    // The offset counts frames, not values: offset 1 in a stereo clip starts at value 2, so the
    // four values fill places 2 to 5 and frame 0 stays silent.
    EXPECT_TRUE(clip->SetData(values, 1));  // frames 1 and 2
    std::vector<float> all(6, -9);
    EXPECT_TRUE(clip->GetData(all, 0));
    EXPECT_EQ(all, (std::vector<float>{0, 0, 1, 2, 3, 4}));

    std::vector<float> two(2, -9);
    EXPECT_TRUE(clip->GetData(two, 2));
    EXPECT_EQ(two, (std::vector<float>{3, 4}));
    EXPECT_TRUE(clip->GetData(std::span<float>(), 3));  // nothing, at the end
    std::vector<float> three(3, -9);
    // From frame 2 only one frame, two values, is left. The refused read copies nothing, not even
    // the part that would fit, so the -9 marks survive below.
    EXPECT_FALSE(clip->GetData(three, 2));  // one sample short
    EXPECT_FALSE(clip->GetData(two, 4));
    EXPECT_FALSE(clip->GetData(two, -1));
    EXPECT_EQ(three, (std::vector<float>{-9, -9, -9}));
    EXPECT_FALSE(clip->SetData(values, 2));
}

TEST(AudioClipTest, MakesClipsOfMp3DataAsTheWriterMadeThem) {
    const int frames = 22050;
    IO::MemoryStream mp3;
    {
        Mp3Writer writer(mp3, WaveFormat::Pcm(22050, 1), Mp3Encoding::ConstantBitRate(96));
        writer.Write(TonePcm16(frames, 1, 22050));
        // Close finishes the MP3 data, so it has to come before the bytes are taken from the
        // stream.
        writer.Close();
    }
    // An ID3 tag in front is skipped.
    std::vector<uint8_t> tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c'};
    const auto bytes = mp3.ToArray();
    tagged.insert(tagged.end(), bytes.begin(), bytes.end());
    const auto clip = AudioClip::FromMp3(tagged, "tone");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    // An exact count means that the delay and padding added by the encoder were cut off again.
    ASSERT_EQ(clip->samples(), frames);
    // The tone comes back close to what went in (MP3 loses a little), in step with it: one
    // frame off, it would differ far more.
    const auto rms = [&](int lag) {
        double sum = 0;
        // Leaving out 1000 frames at each end keeps i + lag inside the clip for a lag of -1 or 1,
        // and makes the sum run over frames - 2000 values.
        for (int i = 1000; i < frames - 1000; ++i) {
            const double expected = 12000 * std::sin(2 * M_PI * 440.0 * i / 22050) / 32768;
            sum += std::pow(clip->data()[i + lag] - expected, 2);
        }
        return std::sqrt(sum / (frames - 2000));
    };
    EXPECT_LT(rms(0), 0.02);  // the tone's amplitude is 0.37
    // One frame at 22050 Hz turns the 440 Hz tone by about 0.125 radians, which alone gives a
    // difference of about 0.032, so a shifted clip stands out clearly.
    EXPECT_LT(rms(0), rms(1) / 2);
    EXPECT_LT(rms(0), rms(-1) / 2);
}

TEST(AudioClipTest, RefusesMp3DataItCannotDecodeOrThatDecodesPastTheLimit) {
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'm', 'p', '3'};
    try {
        AudioClip::FromMp3(text, "x");
        FAIL();
    } catch (const AudioError& error) {
        EXPECT_STREQ(error.what(), "MP3: no MPEG audio frame found in 7 bytes");
    }
    EXPECT_THROW(AudioClip::FromMp3({}, "x"), AudioError);

    IO::MemoryStream mp3;
    {
        Mp3Writer writer(mp3, WaveFormat::Pcm(44100, 2), Mp3Encoding::ConstantBitRate(128));
        // Without a call to Close, the writer finishes the stream in its destructor at the end of
        // this block.
        writer.Write(TonePcm16(44100, 2, 44100));
    }
    AudioLimits small;
    // One second of stereo at 44100 Hz decodes to 88200 values, far past this limit.
    small.maxClipSamples = 20000;
    try {
        AudioClip::FromMp3(mp3.View(), "x", small);
        FAIL();
    } catch (const AudioError& error) {
        EXPECT_THAT(error.what(), HasSubstr("MP3: the stream decodes to more than 20000 samples (maxClipSamples)"));
    }
}

}  // namespace
}  // namespace Tamsel::Audio::Testing
