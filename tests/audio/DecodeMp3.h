// Decodes MP3 bytes with libmpg123 directly, to 16-bit samples, independently of the clip
// reader: what a player would get from a file the writer made.
#pragma once

#include <mpg123.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Tamsel::Audio::Testing {

struct DecodedMp3 {
    bool ok = false;  // a format was found and nothing failed
    std::string error;
    long rate = 0;
    int channels = 0;
    int64_t frames = 0;      // sample frames given back (trimmed by the information frame)
    int64_t mpegFrames = 0;  // MPEG frames decoded
    int bitrate = 0;         // kbit/s of the last frame read
    mpg123_vbr mode = MPG123_CBR;
    std::vector<int16_t> samples;
};

inline DecodedMp3 DecodeMp3(std::span<const uint8_t> mp3) {
    DecodedMp3 out;
    mpg123_init();
    int error = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &error);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    mpg123_open_feed(mh);
    if (!mp3.empty()) mpg123_feed(mh, mp3.data(), mp3.size());
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        size_t done = 0;
        const int result = mpg123_read(mh, buffer.data(), buffer.size(), &done);
        const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
        out.samples.insert(out.samples.end(), samples, samples + done / 2);
        if (result == MPG123_NEW_FORMAT) {
            int encoding = 0;
            mpg123_getformat(mh, &out.rate, &out.channels, &encoding);
            continue;
        }
        if (result == MPG123_OK) continue;
        if (result != MPG123_NEED_MORE && result != MPG123_DONE) out.error = mpg123_strerror(mh);
        break;
    }
    mpg123_frameinfo2 info{};
    if (mpg123_info2(mh, &info) == MPG123_OK) {
        out.bitrate = info.bitrate;
        out.mode = static_cast<mpg123_vbr>(info.vbr);
    }
    out.mpegFrames = static_cast<int64_t>(mpg123_framepos(mh));
    mpg123_delete(mh);
    out.ok = out.error.empty() && out.channels > 0;
    if (out.channels > 0) out.frames = static_cast<int64_t>(out.samples.size()) / out.channels;
    return out;
}

}  // namespace Tamsel::Audio::Testing
