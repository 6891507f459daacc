// How the main camera goes from one live virtual camera to the next: at once (Cut), or over a
// time along a straight line (Linear) or a curve that starts and ends slowly (EaseInOut); and
// the data asset of blends per pair of cameras.
//
//   {"class": "CameraBlendSettings", "fields": {"blends": [
//       {"from": "FullView", "to": "any", "style": 2, "time": 0.5}]}}
//
// Cameras are named by their objects' names; "any" stands for every camera.
#pragma once

#include <string>
#include <vector>

#include "platform/catalog/SerialisedFields.h"
#include "platform/engine/ScriptableObject.h"

namespace Tamsel::Vcam {

enum class BlendStyle : int { Cut = 0, EaseInOut = 1, Linear = 2 };

struct BlendDefinition {
    BlendStyle style = BlendStyle::Cut;
    float time = 0.0f;  // seconds

    // The length of the blend (0 for a cut or a time that is not a positive number).
    float BlendTime() const;
    // How far along the blend is, 0 to 1, after `elapsed` of its BlendTime().
    float Evaluate(float elapsed) const;
};

struct CustomBlend {
    std::string from;
    std::string to;
    BlendStyle style = BlendStyle::Cut;
    float time = 0.0f;
};
void ReadFields(Catalog::FieldReader& r, CustomBlend& b);

class CameraBlendSettings : public Engine::ScriptableObject {
public:
    static constexpr const char* kAnyCamera = "any";
    ~CameraBlendSettings() override;

    std::vector<CustomBlend> blends;

    // The blend from one camera to another: the entry for both names, else "any" to the
    // target, else the source to "any", else `fallback`. The first matching entry counts.
    BlendDefinition FindBlend(const std::string& from, const std::string& to, const BlendDefinition& fallback) const;
};
void ReadFields(Catalog::FieldReader& r, CameraBlendSettings& s);

}  // namespace Tamsel::Vcam
