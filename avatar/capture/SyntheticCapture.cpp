#include "avatar/capture/SyntheticCapture.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "avatar/capture/CaptureMotion.h"

namespace Tamsel {
namespace {

using json = nlohmann::json;

// A turn about an axis of the engine, written in the detector's axes (the inverse of the
// (-x, z, y, w) mapping the rig applies).
json Record(float degrees, const glm::vec3& engineAxis) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(engineAxis));
    return {{"rotation", {-q.x, q.z, q.y, q.w}}, {"translation", {0, 0, 0}}, {"scale", {1, 1, 1}}};
}

}  // namespace

std::string SyntheticCaptureLines(int frames) {
    std::string lines;
    for (int f = 0; f < frames; ++f) {
        const float t = static_cast<float>(f) / 30.0f;
        const float wave = std::sin(t * 3.0f);
        json bones = json::array();
        for (int i = 0; i < 51; ++i) bones.push_back(Record(0, {0, 1, 0}));
        // Records by the capture-bone table: 3 neck, 5 and 8 upper arms, 6 and 9 forearms, 18 head.
        bones[3] = Record(10 * std::sin(t * 2.0f), {1, 0, 0});
        bones[5] = Record(-50 * wave - 20, {0, 0, 1});
        bones[8] = Record(50 * wave + 20, {0, 0, 1});
        bones[6] = Record(-40 - 30 * wave, {0, 1, 0});
        bones[9] = Record(40 + 30 * wave, {0, 1, 0});
        bones[18] = Record(15 * std::sin(t * 2.0f), {1, 0, 0});
        std::vector<float> face(kFaceMotionCount + 1, 0.0f);
        const float smile = 0.5f + 0.5f * std::sin(t * 1.3f);
        face[1 + kJawOpenMotion] = 0.55f + 0.45f * std::sin(t * 4.0f);
        face[1 + 43] = face[1 + 44] = smile;                     // mouthSmileRight, mouthSmileLeft
        face[1 + 8] = face[1 + 9] = (f % 40) < 4 ? 1.0f : 0.0f;  // eyeBlinkRight, eyeBlinkLeft
        face[1 + 2] = 0.3f * smile;                              // browInnerUp
        lines += json{{"fullDriverData", bones}, {"faceDriverData", face}}.dump() + "\n";
    }
    return lines;
}

}  // namespace Tamsel
