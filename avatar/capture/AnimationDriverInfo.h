// One capture frame as the host's detector sends it: a JSON object with a bone record per
// tracked bone ("fullDriverData", by position) and a weight per face motion ("faceDriverData",
// element i + 1 for motion i), read by field name:
//
//   {"fullDriverData":[{"rotation":[0,0,0,1],"translation":[0,0,0],"scale":[1,1,1]}, ...],
//    "faceDriverData":[0, 0.1, 0.0, ...]}
//
// The text comes from outside: it is refused whole when it is larger than kMaxCaptureFrameBytes,
// nested deeper than a frame is, not a JSON object, or when a field has the wrong type. Fields
// a frame lacks are empty; unknown fields are skipped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Tamsel {

inline constexpr size_t kMaxCaptureFrameBytes = 256u * 1024u;

struct DriverData {
    std::vector<float> rotation;  // x, y, z, w in the detector's axes
    std::vector<float> translation;
    std::vector<float> scale;
};

struct AnimationDriverInfo {
    std::vector<DriverData> fullDriverData;
    std::vector<float> faceDriverData;

    // False, with the reason, for a text that is no capture frame; `out` is then untouched.
    static bool Read(std::string_view text, AnimationDriverInfo& out, std::string& error);
    // The frame as compact JSON (tools and tests).
    std::string ToJson() const;
};

}  // namespace Tamsel
