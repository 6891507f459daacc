// An extension of a virtual camera that moves its follow distance with an input axis (with
// CinemachineInputCtrl in place: the pinch). After the stage it is set to act after, while its
// camera is live, it changes curDis by the axis and gives it to a framing or third-person
// follow stage.
#pragma once

#include <memory>
#include <string>

#include "platform/vcam/CameraExtension.h"
#include "platform/vcam/CameraStage.h"

namespace Tamsel {

class CinemachineDistanceExtend : public Vcam::CameraExtension {
public:
    ~CinemachineDistanceExtend() override;

    float minDistance = 0.01f;
    float maxDistance = 10;
    float curDis = 10;
    std::string inputAxisName = "Mouse ScrollWheel";
    float inputSensity = 0.01f;
    Vcam::Stage m_ApplyAfter = Vcam::Stage::Body;
    std::weak_ptr<Vcam::CameraStage> componentBase;

    void PostPipelineStageCallback(Vcam::VirtualCameraBase& vcam, Vcam::Stage stage, Vcam::CameraState& state,
                                   float deltaTime) override;
};

}  // namespace Tamsel
