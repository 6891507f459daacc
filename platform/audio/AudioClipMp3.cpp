// AudioClip::FromMp3: MP3 data decoded by libmpg123 into float samples, gaplessly where the
// stream's information frame gives the encoder delay and padding.
#include <mpg123.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioError.h"

namespace Tamsel::Audio {

namespace {

[[noreturn]] void Refuse(const std::string& fault) { throw AudioError("MP3: " + fault); }

// Owns the handle, so it is deleted on every way out of FromMp3, including the exceptions Refuse
// throws.
struct Decoder {
    mpg123_handle* handle = nullptr;
    ~Decoder() {
        if (handle) mpg123_delete(handle);
    }
};

// The message comes from the handle, which keeps its own last error; a failure to make the handle
// has to use the plain error code instead.
void Check(mpg123_handle* handle, int result, const char* what) {
    if (result != MPG123_OK) Refuse(std::string(what) + ": " + mpg123_strerror(handle));
}

}  // namespace

// Feeds the whole input at once, then reads floats until the decoder runs dry. The rate and
// channel count come from the decoder's format report, and the samples are cut into frames only
// after the loop.
std::shared_ptr<AudioClip> AudioClip::FromMp3(std::span<const uint8_t> mp3, std::string name,
                                              const AudioLimits& limits) {
    // A function-local static runs the library's start-up once, even with several threads arriving
    // together, and remembers a failure for later calls.
    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised) Refuse("libmpg123 could not start");
    Decoder decoder;
    int error = MPG123_OK;
    decoder.handle = mpg123_new(nullptr, &error);
    if (!decoder.handle) Refuse(std::string("libmpg123 could not make a decoder: ") + mpg123_plain_strerror(error));
    mpg123_handle* mh = decoder.handle;
    Check(mh, mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0), "setting up the decoder");
    // Float output at every rate the library knows, mono staying mono.
    Check(mh, mpg123_format_none(mh), "setting up the decoder");
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
        Check(mh, mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32), "float output");
    }
    Check(mh, mpg123_open_feed(mh), "opening the stream");
    if (!mp3.empty()) Check(mh, mpg123_feed(mh, mp3.data(), mp3.size()), "reading the data");

    long rate = 0;
    int channels = 0;
    std::vector<float> samples;
    std::vector<unsigned char> buffer(65536);
    for (;;) {
        size_t done = 0;
        const int result = mpg123_read(mh, buffer.data(), buffer.size(), &done);
        // The bytes are taken before the result is looked at, because a call can deliver samples
        // together with a status that ends the loop.
        if (done > 0) {
            const size_t count = done / sizeof(float);
            // Tested before the vector grows, so a small input that decodes to a great deal is
            // stopped at the limit, overshooting by no more than one buffer of 16384 floats.
            if (static_cast<int64_t>(samples.size() + count) > limits.maxClipSamples) {
                Refuse("the stream decodes to more than " + std::to_string(limits.maxClipSamples) +
                       " samples (maxClipSamples)");
            }
            const size_t at = samples.size();
            samples.resize(at + count);
            std::memcpy(samples.data() + at, buffer.data(), count * sizeof(float));
        }
        if (result == MPG123_NEW_FORMAT) {
            long newRate = 0;
            int newChannels = 0;
            int encoding = 0;
            Check(mh, mpg123_getformat(mh, &newRate, &newChannels, &encoding), "reading the format");
            // Zero channels means no format has been seen yet, so the first report is accepted and
            // a later one must match it. A clip has a single rate and channel count and could not
            // hold both parts.
            if (channels != 0 && (newRate != rate || newChannels != channels)) {
                Refuse("the stream changes from " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                       " Hz to " + std::to_string(newChannels) + " at " + std::to_string(newRate) + " Hz");
            }
            if (newChannels < 1 || newChannels > limits.maxChannels || newRate < 1 || newRate > limits.maxSampleRate) {
                Refuse("the stream declares " + std::to_string(newChannels) + " channels at " +
                       std::to_string(newRate) + " Hz, outside the limits");
            }
            rate = newRate;
            channels = newChannels;
            continue;
        }
        if (result == MPG123_OK) continue;
        // No more data will be fed, so a request for more marks the end of the stream just as DONE
        // does.
        if (result == MPG123_NEED_MORE || result == MPG123_DONE) break;
        Refuse(std::string("the stream cannot be decoded: ") + mpg123_strerror(mh));
    }
    // Without a format report there is no channel count, and the division below would be by zero.
    if (channels == 0) Refuse("no MPEG audio frame found in " + std::to_string(mp3.size()) + " bytes");
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    if (frames > static_cast<size_t>(INT_MAX)) Refuse("the stream decodes to more frames than a clip holds");
    // Drops a last frame that lacks a channel: 7 stereo samples make 3 frames, so 6 are kept. The
    // clip's bounds tests need the size to be an exact product.
    samples.resize(frames * static_cast<size_t>(channels));
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), static_cast<int>(frames), channels, static_cast<int>(rate), std::move(samples)));
}

}  // namespace Tamsel::Audio
