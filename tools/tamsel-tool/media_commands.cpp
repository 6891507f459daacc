// tamsel-tool media: WAV files to MP3 through AudioHelper, as the scripts convert recorded
// sound, and what the WAV reader and the MP3 clip reader make of a file.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioError.h"
#include "platform/audio/WavReader.h"
#include "platform/io/FileStream.h"
#include "platform/io/IOError.h"
#include "platform/io/MemoryStream.h"
#include "platform/tars/Json.h"
#include "room/media/AudioHelper.h"
#include "tools/tamsel-tool/ToolCommand.h"

namespace {

// Converts a WAV file to MP3 and describes WAV or MP3 data as JSON. RunMedia checks the argument
// count and picks the command; Mp3 works on named files, while WavInfo and Mp3Info take the bytes
// from standard input. Each builds its whole JSON text before printing, so an audio error leaves
// standard output empty. Audio and file errors become a message and exit 1, a bad command line
// exit 2.
constexpr const char* kUsage =
    "media mp3 IN.wav OUT.mp3 [--kbps N]   convert through AudioHelper at a constant N kbit/s (8-320, default "
    "128)\n"
    "  media wav-info < IN.wav             the WAV reader's format and frame count as JSON\n"
    "  media mp3-info < IN.mp3             what the MP3 clip reader decodes, as JSON";

int Usage() {
    std::cerr << "usage: tamsel-tool " << kUsage << "\n";
    return 2;
}

int Fail(const std::string& what) {
    std::cerr << "tamsel-tool media: " << what << "\n";
    return 1;
}

// Collects the input in pieces of up to 65536 bytes until fread gives 0. A short piece is normal
// on a pipe, so only the bytes really read are appended.
std::vector<uint8_t> ReadStdin() {
    std::vector<uint8_t> data;
    uint8_t chunk[1 << 16];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) data.insert(data.end(), chunk, chunk + got);
    return data;
}

// Writes keys only; the caller opens and closes the object, which lets Mp3 add its own keys after
// these.
void ClipFields(tamsel::tars::JsonWriter& w, const Tamsel::Audio::AudioClip& clip) {
    w.Key("channels");
    w.Int(clip.channels());
    w.Key("rate");
    w.Int(clip.frequency());
    w.Key("frames");
    w.Int(clip.samples());
    w.Key("seconds");
    // The cast keeps the fraction: 66150 frames at 44100 give 1.5, where whole number division
    // would give 1.
    w.Double(static_cast<double>(clip.samples()) / clip.frequency());
}

int Mp3(const std::vector<std::string>& args) {
    // The vector still begins with "mp3", so 3 means the two paths alone and 5 the paths with
    // --kbps and its value. A count of 4 is an option without a value.
    if (args.size() != 3 && args.size() != 5) return Usage();
    int kbps = 128;
    if (args.size() == 5) {
        if (args[3] != "--kbps") return Usage();
        // Bad text in whatever form becomes 0, which the range test below refuses: "abc" and a
        // number too large for int throw, and "128k" uses 3 of its 4 characters.
        try {
            size_t used = 0;
            kbps = std::stoi(args[4], &used);
            if (used != args[4].size()) kbps = 0;
        } catch (const std::exception&) {
            kbps = 0;
        }
        if (kbps < 8 || kbps > 320) {
            std::cerr << "tamsel-tool media: --kbps takes a whole number from 8 to 320, not \"" << args[4] << "\"\n";
            return 2;
        }
    }
    try {
        // Opened inside the try block, as a file error arrives as an exception and is reported
        // below.
        auto wav = Tamsel::IO::FileStream::Open(args[1], Tamsel::IO::FileMode::Open);
        const auto clip = Tamsel::Audio::AudioClip::FromWav(*wav, args[1]);
        // The whole clip: a duration past its end is held to it.
        const auto bytes = Tamsel::AudioHelper::AudioClipToMp3(clip, clip->length() + 1.0f, kbps, args[2]);
        std::string out;
        tamsel::tars::JsonWriter w(out);
        w.BeginObject();
        ClipFields(w, *clip);
        w.Key("kbps");
        w.Int(kbps);
        w.Key("bytes");
        // The size of the encoded MP3, not of the WAV file that was read.
        w.Int(static_cast<int64_t>(bytes.size()));
        w.EndObject();
        std::cout << out << "\n";
        return 0;
    } catch (const Tamsel::Audio::AudioError& error) {
        // The input path is added to audio errors; file errors are printed with their own text
        // alone.
        return Fail(args[1] + ": " + error.what());
    } catch (const Tamsel::IO::IOError& error) {
        return Fail(error.what());
    }
}

int WavInfo() {
    // Declared before the reader, which works on this stream and must not outlive it.
    Tamsel::IO::MemoryStream in(ReadStdin());
    try {
        // The header is read inside the try block, so data that is not a usable WAV ends in the
        // message below.
        Tamsel::Audio::WavReader reader(in);
        const auto& format = reader.waveFormat();
        std::string out;
        tamsel::tars::JsonWriter w(out);
        w.BeginObject();
        w.Key("encoding");
        // Two names only: whatever encoding the reader accepts besides PCM is printed as "float".
        w.String(format.encoding == Tamsel::Audio::WaveFormatEncoding::Pcm ? "pcm" : "float");
        w.Key("bits");
        w.Int(format.bitsPerSample);
        w.Key("channels");
        w.Int(format.channels);
        w.Key("rate");
        w.Int(format.sampleRate);
        w.Key("frames");
        w.Int(reader.frameCount());
        w.Key("seconds");
        w.Double(static_cast<double>(reader.frameCount()) / format.sampleRate);
        w.EndObject();
        std::cout << out << "\n";
        return 0;
    } catch (const Tamsel::Audio::AudioError& error) {
        return Fail(error.what());
    }
}

int Mp3Info() {
    const auto bytes = ReadStdin();
    try {
        // "stdin" takes the place of the file name that Mp3 passes to its clip.
        const auto clip = Tamsel::Audio::AudioClip::FromMp3(bytes, "stdin");
        std::string out;
        tamsel::tars::JsonWriter w(out);
        w.BeginObject();
        ClipFields(w, *clip);
        w.EndObject();
        std::cout << out << "\n";
        return 0;
    } catch (const Tamsel::Audio::AudioError& error) {
        return Fail(error.what());
    }
}

int RunMedia(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    // Mp3 gets the vector whole and checks the count itself.
    if (args[0] == "mp3") return Mp3(args);
    // The info commands take no arguments. A file name given by mistake brings up the usage text
    // instead of a silent wait on standard input.
    if (args[0] == "wav-info" && args.size() == 1) return WavInfo();
    if (args[0] == "mp3-info" && args.size() == 1) return Mp3Info();
    return Usage();
}

const tamsel::tool::ToolCommand kMedia{"media", kUsage, RunMedia};

}  // namespace
