// Turns touches into the input axes every virtual camera reads: one finger turns ("Mouse X",
// "Mouse Y"), two fingers pinch ("Mouse ScrollWheel"). Once it runs, its GetInputAxis is the
// process-wide input-axis source; it hands the place back to the engine's axes when it goes.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

namespace Tamsel {

class CinemachineInputCtrl : public Engine::Component {
public:
    static constexpr const char* SNAPCAMERA_AXIS = "Mouse ScrollWheel";
    ~CinemachineInputCtrl() override;

    float ScreenAdaptFactor = 1;
    float TouchSensitivityX = 10;
    std::string TouchXInputMapTo = "Mouse X";
    float TouchSensitivityY = 10;
    std::string TouchYInputMapTo = "Mouse Y";
    float SnapCameraSensitivityForTouch = 10;  // 0.5 once it runs

    float touchXDiff = 0;
    float touchYDiff = 0;
    float snapDiff = 0;
    int touchMode = 0;  // 0 no touch, 1 one finger, 2 two or more
    glm::vec2 touch1_InitPos{0.0f};
    glm::vec2 touch2_InitPos{0.0f};
    float preTouchDis = 0;

    float GetInputAxis(const std::string& axisName) const;
    bool IsCurrentHasInput() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Tamsel
