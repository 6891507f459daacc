/*
 * Turns an input axis into a virtual camera's follow distance. The callback returns early for
 * stages other than the configured one, then keeps the clamped distance in curDis and writes it to
 * the stage cached in componentBase, if that is one of the two kinds handled here.
 */
#include "room/camera/CinemachineDistanceExtend.h"

#include <cmath>

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/Console.h"
#include "platform/engine/Mathf.h"
#include "platform/vcam/BodyStages.h"
#include "platform/vcam/InputAxisSource.h"
#include "platform/vcam/VirtualCamera.h"

namespace Tamsel {

void ReadFields(Catalog::FieldReader& r, CinemachineDistanceExtend& c) {
    r.Read("minDistance", c.minDistance);
    r.Read("maxDistance", c.maxDistance);
    r.Read("curDis", c.curDis);
    r.Read("inputAxisName", c.inputAxisName);
    r.Read("inputSensity", c.inputSensity);
    r.Read("m_ApplyAfter", c.m_ApplyAfter);
}

namespace {
const Catalog::RegisterComponent<CinemachineDistanceExtend> kDistanceExtend{"CinemachineDistanceExtend"};
}  // namespace

CinemachineDistanceExtend::~CinemachineDistanceExtend() = default;

void CinemachineDistanceExtend::PostPipelineStageCallback(Vcam::VirtualCameraBase& vcam, Vcam::Stage stage,
                                                          Vcam::CameraState&, float deltaTime) {
    // Written as a negation so that a NaN delta time is turned away too.
    if (stage != m_ApplyAfter || !vcam.IsLive() || !(deltaTime > 0)) return;
    if (inputAxisName.empty()) {
        Engine::Console::LogError("CinemachineDistanceExtend 未配置输入轴！");
        return;
    }
    // Positive input brings the camera nearer: from 10, an input of 50 at sensitivity 0.01 gives
    // 9.5, while -50 would give 10.5 and is clamped to a maxDistance of 10.
    const float input = Vcam::InputAxisSource::GetInputAxis(inputAxisName);
    // An input that is not a number moves nothing.
    if (std::isfinite(input)) curDis = Engine::Mathf::Clamp(curDis - input * inputSensity, minDistance, maxDistance);
    auto* plain = dynamic_cast<Vcam::VirtualCamera*>(&vcam);
    // Looked up again only after the cached stage is gone.
    if (plain && componentBase.expired()) componentBase = plain->GetStageComponent(m_ApplyAfter);
    auto component = componentBase.lock();
    if (auto framing = std::dynamic_pointer_cast<Vcam::FramingFollow>(component)) {
        framing->cameraDistance = curDis;
    } else if (auto third = std::dynamic_pointer_cast<Vcam::ThirdPersonFollow>(component)) {
        third->cameraDistance = curDis;
    }
}

}  // namespace Tamsel
