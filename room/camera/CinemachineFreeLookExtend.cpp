/*
 * Scales a free-look camera's three orbits with an input-driven axis. Start keeps a copy of the
 * orbits, UpdateCameraState moves the axis while the camera is live, and Update rescales when the
 * axis value has changed. Each scaling is computed from that copy and not from the current orbits,
 * so repeated changes do not pile up.
 */
#include "room/camera/CinemachineFreeLookExtend.h"

#include <cmath>

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/Console.h"
#include "platform/engine/Mathf.h"
#include "platform/vcam/InputAxisProvider.h"
#include "platform/vcam/VcamFields.h"

namespace Tamsel {

void ReadFields(Catalog::FieldReader& r, CinemachineFreeLookExtend& c) {
    ReadFields(r, static_cast<Vcam::FreeLookCamera&>(c));
    r.Read("minOrbitsRadiusScale", c.minOrbitsRadiusScale);
    r.Read("minOrbitsHeightScale", c.minOrbitsHeightScale);
    r.Read("m_ScaleAxis", c.m_ScaleAxis);
}

namespace {
const Catalog::RegisterComponent<CinemachineFreeLookExtend> kFreeLookExtend{"CinemachineFreeLookExtend"};
}  // namespace

CinemachineFreeLookExtend::CinemachineFreeLookExtend() {
    m_ScaleAxis.minValue = 0;
    m_ScaleAxis.maxValue = 1;
    m_ScaleAxis.Value = 1;
    m_ScaleAxis.maxSpeed = 1;
}

CinemachineFreeLookExtend::~CinemachineFreeLookExtend() = default;

void CinemachineFreeLookExtend::Start() {
    FreeLookCamera::Start();
    // Has to be copied before the first SetOrbitsScale, which takes its sizes from here.
    initOrbits = orbits;
    if (auto provider = inputAxisProvider()) {
        m_ScaleAxis.SetInputAxisProvider(2, provider);
    } else {
        Engine::Console::LogWarning("CinemachineFreeLookExtend provider is NULL! But can be signed latter!");
    }
}

void CinemachineFreeLookExtend::UpdateCameraState(const glm::vec3& worldUp, float deltaTime) {
    FreeLookCamera::UpdateCameraState(worldUp, deltaTime);
    if (!(deltaTime >= 0) || !IsLive()) return;
    // Picks up a provider that was not there yet in Start.
    if (!m_ScaleAxis.HasInputProvider()) {
        if (auto provider = inputAxisProvider()) m_ScaleAxis.SetInputAxisProvider(2, provider);
    }
    m_ScaleAxis.Update(deltaTime);
}

void CinemachineFreeLookExtend::Update() {
    FreeLookCamera::Update();
    if (m_ScaleAxis.Value != preScaleAxisValue) {
        preScaleAxisValue = m_ScaleAxis.Value;
        SetOrbitsScale(m_ScaleAxis.Value);
    }
}

void CinemachineFreeLookExtend::SetOrbitsScale(float scaleValue) {
    if (std::isnan(scaleValue)) return;
    const float v = Engine::Mathf::Clamp01(scaleValue);
    // At value 0.5 with a minimum factor of 0.5, r is 0.75, so a radius of 4 becomes 3.
    const float r = minOrbitsRadiusScale + v * (1 - minOrbitsRadiusScale);
    // The clamp keeps the top and bottom orbits within their starting distance from the middle,
    // even for a minimum factor above 1.
    const float h = Engine::Mathf::Clamp01(minOrbitsHeightScale + v * (1 - minOrbitsHeightScale));
    const float middle = initOrbits[kMiddle].height;
    for (int i = 0; i < 3; ++i) orbits[static_cast<size_t>(i)].radius = r * initOrbits[static_cast<size_t>(i)].radius;
    // The middle orbit is the fixed point and keeps its height. With the middle at 2.5, a top of
    // 4.5 and h of 0.75, the top moves to 4.
    for (int i : {kTop, kBottom}) {
        orbits[static_cast<size_t>(i)].height = middle + h * (initOrbits[static_cast<size_t>(i)].height - middle);
    }
}

}  // namespace Tamsel
