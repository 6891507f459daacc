/*
 * Turns a blend's style and time into progress from 0 to 1, and picks the blend for a pair of
 * cameras from a list read from content. CameraBrain asks FindBlend when its live camera changes.
 * It then measures its elapsed time against BlendTime and mixes by Evaluate until the blend ends.
 */
#include "platform/vcam/CameraBlend.h"

#include <cmath>

#include "platform/catalog/DataAsset.h"
#include "platform/engine/Mathf.h"

namespace Tamsel::Vcam {

void ReadFields(Catalog::FieldReader& r, CustomBlend& b) {
    r.Read("from", b.from);
    r.Read("to", b.to);
    r.Read("style", b.style);
    r.Read("time", b.time);
}

void ReadFields(Catalog::FieldReader& r, CameraBlendSettings& s) { r.Read("blends", s.blends); }

namespace {
const Catalog::RegisterDataAsset<CameraBlendSettings> kBlendSettings{"CameraBlendSettings"};
}  // namespace

CameraBlendSettings::~CameraBlendSettings() = default;

float BlendDefinition::BlendTime() const {
    // The negated test makes a NaN time a cut as well; an infinite one must be caught apart, since
    // its blend would never end.
    if (style == BlendStyle::Cut || !(time > 0) || !std::isfinite(time)) return 0.0f;
    return time;
}

float BlendDefinition::Evaluate(float elapsed) const {
    const float length = BlendTime();
    if (length <= 0) return 1.0f;
    const float t = Engine::Mathf::Clamp01(elapsed / length);
    // A quarter of the way through, EaseInOut gives 0.0625 * 2.5 = 0.15625 where Linear gives
    // 0.25; both give 0.5 at the middle.
    return style == BlendStyle::EaseInOut ? t * t * (3.0f - 2.0f * t) : t;
}

BlendDefinition CameraBlendSettings::FindBlend(const std::string& from, const std::string& to,
                                               const BlendDefinition& fallback) const {
    auto find = [this](const std::string& a, const std::string& b) -> const CustomBlend* {
        for (const auto& blend : blends) {
            if (blend.from == a && blend.to == b) return &blend;
        }
        return nullptr;
    };
    const CustomBlend* found = find(from, to);
    if (!found) found = find(kAnyCamera, to);
    if (!found) found = find(from, kAnyCamera);
    return found ? BlendDefinition{found->style, found->time} : fallback;
}

}  // namespace Tamsel::Vcam
