/*
 * Copies, converts and plays a sound in steps tied together by coroutines. Start launches the
 * copy, and the click listener goes on the button only after the WAV has been written, so a click
 * finds its source file. A click converts synchronously, then starts PlayMp3, which reads the
 * result back through Load. Both routines end quietly on a load error, while parsing and
 * conversion failures leave OnButtonClick as exceptions.
 */
#include "room/media/Test.h"

#include <cctype>
#include <stdexcept>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mp3Writer.h"
#include "platform/audio/WavReader.h"
#include "platform/io/FileStream.h"

namespace Tamsel {

namespace {

constexpr const char* kPackagedWav = "testWav.wav";
constexpr const char* kMp3 = "testMp3.mp3";
constexpr int kDefaultPreset = 128;  // LAME's average-bit-rate preset of 128 kbit/s

// Adds a slash only where one is missing: "a" and "a/" both give "a/testMp3.mp3", and an empty
// folder leaves the bare name.
std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

int ParseWholeNumber(const std::string& text) {
    size_t at = 0;
    size_t end = text.size();
    while (at < end && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    while (end > at && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    const std::string number = text.substr(at, end - at);
    // The index of the first digit: 1 after a sign, otherwise 0. For blank text or a lone "-" it
    // equals the size, so the check below fails.
    size_t digits = number.empty() ? 0 : (number[0] == '-' || number[0] == '+') ? 1 : 0;
    const bool wellFormed =
        digits < number.size() && number.find_first_not_of("0123456789", digits) == std::string::npos;
    if (!wellFormed) throw std::invalid_argument("\"" + text + "\" is not a whole number");
    long long value = 0;
    for (; digits < number.size(); ++digits) {
        value = value * 10 + (number[digits] - '0');
        // Stops before a long run of digits can overflow the value. 2147483648 itself passes, so
        // that "-2147483648" still parses; without the minus sign the range check below rejects
        // it.
        if (value > 2147483648LL) break;
    }
    if (number[0] == '-') value = -value;
    if (value < -2147483648LL || value > 2147483647LL) {
        throw std::out_of_range("\"" + text + "\" lies outside the whole numbers of an int");
    }
    return static_cast<int>(value);
}

void Test::WaveToMP3(const std::string& waveFileName, const std::string& mp3FileName, int bitRate) {
    // The writer goes first when the scope ends, the reader after it, also on a failure.
    auto reader = Audio::WavReader::Open(waveFileName);
    Audio::Mp3Writer writer(mp3FileName, reader->waveFormat(), Audio::Mp3Encoding::Preset(bitRate));
    reader->CopyTo(writer);
    writer.Close();
    reader->Close();
}

std::string Test::GetFileStreamingAssetsPath(const std::string& path) {
    return "jar:file://" + dataPath + "!/assets/" + path;
}

std::shared_ptr<AddressLoad> Test::Load(const std::string& address) { return AddressLoad::FromWeb(address); }

void Test::Start() { StartCoroutine(CopyPackagedWav()); }

void Test::OnDestroy() {
    if (button) button->onClick.RemoveListener(ClickListener());
}

// Adding and removing both build their action here, from the same object, method and name, so the
// two stay in step without a stored copy.
Common::Action Test::ClickListener() { return Common::Action(this, &Test::OnButtonClick, "OnButtonClick"); }

Engine::Routine Test::CopyPackagedWav() {
    auto load = Load(GetFileStreamingAssetsPath(kPackagedWav));
    co_await Engine::WaitFor(load);
    if (!load->error().empty()) co_return;
    IO::File::WriteAllBytes(InFolder(persistentDataPath, kPackagedWav), load->bytes());
    if (button) button->onClick.AddListener(ClickListener());
}

void Test::OnButtonClick() {
    const std::string mp3Path = InFolder(persistentDataPath, kMp3);
    const std::string text = input ? input->text() : std::string();
    const int preset = text.empty() ? kDefaultPreset : ParseWholeNumber(text);
    WaveToMP3(InFolder(persistentDataPath, kPackagedWav), mp3Path, preset);
    // Reached only when the conversion has returned; a failure throws past this, and an MP3 left
    // from an earlier click is not played.
    StartCoroutine(PlayMp3(mp3Path));
}

// The path is taken by value because the routine can outlive the caller's local string; a
// reference could dangle once the routine is suspended.
Engine::Routine Test::PlayMp3(std::string path) {
    if (!IO::File::Exists(path)) co_return;
    auto load = Load("file:///" + path);
    co_await Engine::WaitFor(load);
    if (!load->error().empty()) co_return;
    auto clip = Audio::AudioClip::FromMp3(load->bytes(), path);
    // On an object without a sound source, the decoded clip is simply dropped.
    if (auto source = GetComponent<Audio::AudioSource>()) {
        source->clip = clip;
        source->Play();
    }
}

}  // namespace Tamsel
