// Demo of the sound conversion: two seconds of a stereo tone turned into MP3 through
// AudioHelper, as the scripts turn recorded sound, written beside the demo content and read
// back as a clip.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "host/DemoStep.h"
#include "platform/audio/AudioClip.h"
#include "room/media/AudioHelper.h"

namespace {

const Tamsel::Host::DemoStep kMedia{
    "media", 90, [](Tamsel::Host::DemoContext& ctx) {
        constexpr int kRate = 44100;
        auto clip = Tamsel::Audio::AudioClip::Create("demo voice", 2 * kRate, 2, kRate);
        std::vector<float> samples(clip->data().size());
        for (size_t i = 0; i < samples.size(); ++i) {
            const double t = static_cast<double>(i / 2) / kRate;
            samples[i] = static_cast<float>(0.3 * std::sin(2 * M_PI * (i % 2 ? 330 : 220) * t));
        }
        clip->SetData(samples, 0);
        const std::string path = ctx.contentDir + "/demo-voice.mp3";
        try {
            const auto mp3 = Tamsel::AudioHelper::AudioClipToMp3(clip, clip->length(), 128, path);
            const auto back = Tamsel::Audio::AudioClip::FromMp3(mp3, path);
            ctx.out << "media: " << clip->length() << " s of stereo at " << kRate << " Hz -> " << mp3.size()
                    << " bytes of MP3 at 128 kbit/s in demo-voice.mp3; read back: " << back->samples() << " frames, "
                    << back->channels() << " channels\n";
        } catch (const std::exception& error) {
            ctx.out << "media: failed: " << error.what() << "\n";
        }
    }};

}  // namespace
