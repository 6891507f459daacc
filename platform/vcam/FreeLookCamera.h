// The free-look camera: three orbits round the follow target (top, middle, bottom; each a
// height above the target and a radius), a horizontal axis that turns it round the target
// (degrees) and a vertical axis that moves it from the bottom orbit (0) through the middle
// (0.5) to the top (1). It looks at the look-at target (else at the follow target). The
// input-axis provider's axes 0 and 1 drive the two axes when there is one.
#pragma once

#include <array>

#include "platform/vcam/InputAxis.h"
#include "platform/vcam/VirtualCameraBase.h"

namespace Tamsel::Vcam {

struct Orbit {
    float height = 0.0f;
    float radius = 0.0f;
};
void ReadFields(Catalog::FieldReader& r, Orbit& o);

class FreeLookCamera : public VirtualCameraBase {
public:
    static constexpr int kTop = 0, kMiddle = 1, kBottom = 2;
    FreeLookCamera();
    ~FreeLookCamera() override;

    LensSettings lens;
    std::array<Orbit, 3> orbits{{{3.0f, 2.0f}, {1.5f, 4.0f}, {0.2f, 2.5f}}};
    InputAxis xAxis;
    InputAxis yAxis;

    // The height and radius at a vertical value (0 bottom, 0.5 middle, 1 top).
    Orbit OrbitAt(float vertical) const;

    void UpdateCameraState(const glm::vec3& worldUp, float deltaTime) override;
};
void ReadFields(Catalog::FieldReader& r, FreeLookCamera& c);

}  // namespace Tamsel::Vcam
