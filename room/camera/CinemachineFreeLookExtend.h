// A free-look camera with a third axis that shrinks and widens its three orbits: at 0 the radii
// and the top and bottom orbits' distances from the middle one are scaled down to their
// minimum factors, at 1 the orbits are those it started with.
#pragma once

#include <array>

#include "platform/vcam/FreeLookCamera.h"
#include "platform/vcam/InputAxis.h"

namespace Tamsel {

class CinemachineFreeLookExtend : public Vcam::FreeLookCamera {
public:
    CinemachineFreeLookExtend();
    ~CinemachineFreeLookExtend() override;

    std::array<Vcam::Orbit, 3> initOrbits{};
    float minOrbitsRadiusScale = 0.5f;
    float minOrbitsHeightScale = 0.5f;
    Vcam::InputAxis m_ScaleAxis;  // 0 to 1, starting at 1 (the orbits as authored)
    float preScaleAxisValue = 1;

    // A value that is not a number changes nothing; others are clamped to 0..1.
    void SetOrbitsScale(float scaleValue);
    void UpdateCameraState(const glm::vec3& worldUp, float deltaTime) override;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Tamsel
