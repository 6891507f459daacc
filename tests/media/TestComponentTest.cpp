// Test, the encoder's demonstration component, on a headless scene: its packaged file read
// from a folder, its button clicked through the pointer, its MP3 played by the sound source.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/AudioError.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/FileStream.h"
#include "platform/io/IOError.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "room/media/AudioHelper.h"
#include "room/media/HeadlessTest.h"
#include "tests/audio/DecodeMp3.h"
#include "tests/media/MediaFixture.h"
#include "tests/ui/UiTestScene.h"

namespace Tamsel::Testing {
namespace {

using Audio::Testing::DecodeMp3;
using ::testing::HasSubstr;

// HeadlessTest reading file:// addresses from disk at once, standing in for the web layer's
// file:// reads (the start-up work brings those). Every address it was asked for is noted.
class DiskTest : public HeadlessTest {
public:
    // In the order of the requests, refused and failed ones included, because Load notes an
    // address before it looks at it.
    std::vector<std::string> addresses;

protected:
    std::shared_ptr<AddressLoad> Load(const std::string& address) override {
        addresses.push_back(address);
        // A refusal is a finished load with an error text, not an exception, so the coroutine that
        // asked sees it as any other failed load.
        if (!address.starts_with("file://")) return AddressLoad::Finished({}, "not a file address");
        std::string path = address.substr(7);
        while (path.starts_with("//")) path.erase(0, 1);
        // A missing file makes ReadAllBytes throw; the message becomes the load's error, so
        // nothing escapes into the component.
        try {
            return AddressLoad::Finished(IO::File::ReadAllBytes(path), "");
        } catch (const std::exception& error) {
            return AddressLoad::Finished({}, error.what());
        }
    }
};

// The folder scratch comes first so that it outlives the scene.
class TestComponentTest : public MediaFolder, public UI::Testing::UiScene {
protected:
    // The folders are static members shared by all instances of the component, so they are set
    // here, before Place adds one, and the destructor puts them back to "." for the tests that
    // follow.
    TestComponentTest() {
        packaged = Folder("packaged");
        persistent = Folder("persistent");
        HeadlessTest::packagedDataFolder = packaged;
        Tamsel::Test::persistentDataPath = persistent;
        // One second of stereo at 44.1 kHz, as AudioHelper writes it.
        auto clip = Audio::AudioClip::Create("tone", 44100, 2, 44100);
        // 44100 frames of two interleaved channels make 88200 samples. The sine advances with the
        // sample index, so the right channel runs one step ahead of the left.
        std::vector<float> samples(88200);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.02f);
        clip->SetData(samples, 0);
        wav = AudioHelper::AudioToWavStream(clip, 1)->ToArray();
    }
    ~TestComponentTest() override {
        HeadlessTest::packagedDataFolder = ".";
        Tamsel::Test::persistentDataPath = ".";
        Tamsel::Test::dataPath = ".";
    }

    // The component with its field and button on the canvas and a sound source beside it.
    template <class T = DiskTest>
    std::shared_ptr<T> Place() {
        // A test steps the engine only after Place has returned, so input and button are already
        // set when the component's first run reaches for them.
        auto object = Engine::GameObject::Create("Test");
        source = object->AddComponent<Audio::AudioSource>();
        auto test = object->AddComponent<T>();
        test->input = Element("Input", {200, 0}, {150, 40})->AddComponent<UI::InputField>();
        test->button = Element("Button", {0, 0}, {100, 100})->AddComponent<UI::Button>();
        return test;
    }
    // Presses in the given frame and releases in the next, at a point inside the 100 x 100 button.
    // The frame has to follow those already stepped: after StepFrames(2), Click(3) presses in
    // frame 3 and releases in frame 4.
    void Click(int frame) { Timeline().Down(frame, {50, 50}).Up(frame + 1, {50, 50}).RunTo(frame + 1); }

    std::string packaged, persistent;
    // A complete WAV file in memory, which a test writes into the packaged folder if the component
    // is to find one there.
    std::vector<uint8_t> wav;
    // Null until Place is called; it sits on the same object as the component.
    std::shared_ptr<Audio::AudioSource> source;
};

// The input field is left as created, so the preset is the component's own default. The test
// follows the whole chain: packaged file, copy in the persistent folder, listener, click, MP3
// file, sound source.
TEST_F(TestComponentTest, CopiesThePackagedWavThenConvertsItWithTheDefaultPresetAndPlaysTheMp3) {
    IO::File::WriteAllBytes(packaged + "/testWav.wav", wav);
    auto test = Place();
    engine.StepFrames(2, 1.0f / 30);
    EXPECT_EQ(IO::File::ReadAllBytes(persistent + "/testWav.wav"), wav);
    // Asserted, not just expected: without the listener the click does nothing and every later
    // check would fail for the wrong reason.
    ASSERT_EQ(test->button->onClick.codeListenerCount(), 1);

    Click(3);
    // The click has written the MP3; these frames let the coroutine load it and start the source.
    engine.StepFrames(2, 1.0f / 30);
    const auto decoded = DecodeMp3(IO::File::ReadAllBytes(persistent + "/testMp3.mp3"));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.mode, MPG123_ABR);  // preset 128: an average of 128 kbit/s
    EXPECT_EQ(decoded.channels, 2);
    EXPECT_EQ(decoded.rate, 44100);
    // MP3 frames hold 1152 samples each, and 44100 is no multiple of that, so an equal count shows
    // that the encoder's padding has been cut off in decoding.
    EXPECT_EQ(decoded.frames, 44100);
    // The persistent path brings its own leading slash, so the second address has four slashes in
    // a row, which Load reduces to one.
    EXPECT_THAT(test->addresses, ::testing::ElementsAre("file://" + packaged + "/testWav.wav",
                                                        "file:///" + persistent + "/testMp3.mp3"));
    ASSERT_TRUE(source->isPlaying());
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->samples(), 44100);
    // 31 steps of 1/30 second are about 1.03 seconds, just past the end of the clip.
    engine.StepFrames(31, 1.0f / 30);
    EXPECT_FALSE(source->isPlaying());  // one second later it has ended
    EXPECT_EQ(console_, "");
}

// The blanks around the number must not matter. The bit rate mode in the decoded file tells which
// preset was used: 1001 gives VBR where the default gave ABR.
TEST_F(TestComponentTest, TheFieldsNumberIsTheLamePreset) {
    IO::File::WriteAllBytes(packaged + "/testWav.wav", wav);
    auto test = Place();
    engine.StepFrames(2, 1.0f / 30);
    test->input->SetTextWithoutNotify(" 1001 ");  // "standard": variable bit rate
    Click(3);
    EXPECT_EQ(DecodeMp3(IO::File::ReadAllBytes(persistent + "/testMp3.mp3")).mode, MPG123_VBR);
}

// The parser's exception leaves the click listener and ends up as a console line instead of
// stopping the test. It is thrown before any conversion, hence no MP3 file and no playback.
TEST_F(TestComponentTest, TextThatIsNoWholeNumberFailsTheClickAndConvertsNothing) {
    IO::File::WriteAllBytes(packaged + "/testWav.wav", wav);
    auto test = Place();
    engine.StepFrames(2, 1.0f / 30);
    test->input->SetTextWithoutNotify("12a");
    Click(3);
    EXPECT_THAT(console_, HasSubstr("exception: \"12a\" is not a whole number"));
    EXPECT_FALSE(IO::File::Exists(persistent + "/testMp3.mp3"));
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(TestComponentTest, ALoadErrorEndsItsFirstRunSilently) {
    auto test = Place();  // nothing packaged
    engine.StepFrames(3, 1.0f / 30);
    EXPECT_EQ(test->button->onClick.codeListenerCount(), 0);
    // Zero shows that the first run has ended, not that it is still waiting for its load.
    EXPECT_EQ(engine.runningRoutineCount(), 0);
    EXPECT_FALSE(IO::File::Exists(persistent + "/testWav.wav"));
    EXPECT_EQ(console_, "");
}

// Places Tamsel::Test itself instead of DiskTest, so the component's own loading is used. The
// failed read ends the first run as a missing file does: no listener and no console line.
TEST_F(TestComponentTest, KeepsThePackageAddressWhichTheWebLayerCannotReadYet) {
    Tamsel::Test::dataPath = "/data/app/base.apk";
    auto test = Place<Tamsel::Test>();
    EXPECT_EQ(test->GetFileStreamingAssetsPath("testWav.wav"), "jar:file:///data/app/base.apk!/assets/testWav.wav");
    // The number of frames a real load takes is not fixed, so the loop steps until no routine is
    // left, with 30 frames as the limit.
    for (int i = 0; i < 30 && engine.runningRoutineCount() > 0; ++i) engine.Step(1.0f / 30);
    EXPECT_EQ(engine.runningRoutineCount(), 0);
    EXPECT_EQ(test->button->onClick.codeListenerCount(), 0);
    EXPECT_EQ(console_, "");

    // The "." segment has to be gone from the address, as the folder is normalised before the file
    // name is joined to it.
    HeadlessTest::packagedDataFolder = "/opt/app/./data";
    EXPECT_EQ(HeadlessTest().GetFileStreamingAssetsPath("testWav.wav"), "file:///opt/app/data/testWav.wav");
}

TEST_F(TestComponentTest, ADestroyedComponentLeavesNoListenerOnTheButton) {
    IO::File::WriteAllBytes(packaged + "/testWav.wav", wav);
    auto test = Place();
    engine.StepFrames(2, 1.0f / 30);
    // Keeps the button reachable after the component's pointer is reset.
    auto button = test->button;
    ASSERT_EQ(button->onClick.codeListenerCount(), 1);
    engine.DestroyImmediate(test);
    // Lets go of the test's own reference as well, so a listener still on the button could not be
    // kept working by it.
    test.reset();
    EXPECT_EQ(button->onClick.codeListenerCount(), 0);
    Click(3);
    EXPECT_FALSE(IO::File::Exists(persistent + "/testMp3.mp3"));
}

TEST_F(TestComponentTest, PlayMp3EndsSilentlyForAMissingFile) {
    auto test = Place();
    engine.StepFrames(2, 1.0f / 30);
    test->StartCoroutine(test->PlayMp3(persistent + "/none.mp3"));
    engine.StepFrames(2, 1.0f / 30);
    EXPECT_FALSE(source->isPlaying());
    // The one address comes from the first run. PlayMp3 checks that the file exists before it asks
    // for a load, so its own address is never noted.
    EXPECT_EQ(test->addresses.size(), 1u);  // only the packaged file was asked for
}

TEST_F(TestComponentTest, WaveToMp3PassesItsFailuresOnAndLeavesNoMp3) {
    const std::string mp3 = persistent + "/out.mp3";
    // A RIFF file of another form, which the WAV reader refuses before the encoder is involved.
    IO::File::WriteAllBytes(persistent + "/bad.wav",
                            std::vector<uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '});
    EXPECT_THAT([&] { Tamsel::Test::WaveToMP3(persistent + "/bad.wav", mp3, 128); },
                ::testing::ThrowsMessage<Audio::AudioError>(HasSubstr("WAV: not a WAVE form")));
    // This file passes the WAV reader, so the refusal comes from the MP3 writer, as the message
    // shows.
    std::vector<uint8_t> eightBit = {'R', 'I', 'F', 'F', 38,  0,   0,   0,   'W',  'A',  'V', 'E', 'f',  'm',  't', ' ',
                                     16,  0,   0,   0,   1,   0,   1,   0,   0x40, 0x1F, 0,   0,   0x40, 0x1F, 0,   0,
                                     1,   0,   8,   0,   'd', 'a', 't', 'a', 2,    0,    0,   0,   0x80, 0x80};
    IO::File::WriteAllBytes(persistent + "/8bit.wav", eightBit);
    EXPECT_THAT(
        [&] { Tamsel::Test::WaveToMP3(persistent + "/8bit.wav", mp3, 128); },
        ::testing::ThrowsMessage<Audio::AudioError>(HasSubstr("the MP3 writer takes 16-bit PCM, not 8-bit PCM")));
    EXPECT_FALSE(IO::File::Exists(mp3));
    // A source that cannot be opened is reported as an IOError, unlike the AudioError for
    // unsuitable content.
    EXPECT_THROW(Tamsel::Test::WaveToMP3(persistent + "/none.wav", mp3, 128), IO::IOError);
}

TEST(ParseWholeNumberTest, TakesBlanksAndASignAroundDigitsWithinAnInt) {
    // The lowest int is written as a subtraction because the literal 2147483648 does not fit an
    // int before the minus sign is applied.
    for (const auto& [text, value] : std::vector<std::pair<std::string, int>>{{"128", 128},
                                                                              {" 128\t", 128},
                                                                              {"+5", 5},
                                                                              {"-7", -7},
                                                                              {"0", 0},
                                                                              {"2147483647", 2147483647},
                                                                              {"-2147483648", -2147483647 - 1}}) {
        EXPECT_EQ(ParseWholeNumber(text), value) << text;
    }
    // Text of the wrong shape is invalid_argument: empty, a sign alone, a fraction, a hex prefix,
    // blanks between digits, or characters outside ASCII.
    for (const char* text : {"", " ", "+", "1.5", "0x10", "12a", "--1", "1 2", "\xEF\xBC\x91"}) {
        EXPECT_THROW(ParseWholeNumber(text), std::invalid_argument) << text;
    }
    // Well-formed digits beyond an int are out_of_range instead. The last number exceeds 64 bits
    // too, so parsing into a wider integer and comparing would not be enough.
    for (const char* text : {"2147483648", "-2147483649", "99999999999999999999999"}) {
        EXPECT_THROW(ParseWholeNumber(text), std::out_of_range) << text;
    }
}

}  // namespace
}  // namespace Tamsel::Testing
