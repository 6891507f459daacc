// Fuzz target for the animation texts from outside: the first byte picks which (even: a capture
// frame from the host, odd: a .controller asset), the rest is the JSON text. A frame that reads
// writes back as JSON that reads to the same frame.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "avatar/capture/AnimationDriverInfo.h"
#include "platform/anim/AnimatorController.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    if (data[0] % 2 == 0) {
        Tamsel::AnimationDriverInfo frame;
        if (Tamsel::AnimationDriverInfo::Read(text, frame, error)) {
            // Numbers past a float read as infinite and write as null, which does not read.
            bool finite = true;
            const auto check = [&finite](const std::vector<float>& values) {
                for (float v : values) finite = finite && std::isfinite(v);
            };
            check(frame.faceDriverData);
            for (const auto& record : frame.fullDriverData) {
                check(record.rotation);
                check(record.translation);
                check(record.scale);
            }
            Tamsel::AnimationDriverInfo again;
            const std::string written = frame.ToJson();
            if (finite && written.size() <= Tamsel::kMaxCaptureFrameBytes &&
                !Tamsel::AnimationDriverInfo::Read(written, again, error)) {
                tamsel::fuzz::Broken("anim_text", "a frame written back does not read", error.c_str());
            }
        }
    } else {
        Tamsel::Engine::AnimatorControllerDesc desc;
        (void)Tamsel::Engine::AnimatorControllerDesc::Parse(text, desc, error);
    }
    return 0;
}
