/*
 * Update turns the frame's touches into three differences, and GetInputAxis hands them out by axis
 * name to whoever asks the input-axis source. Start installs that lookup with this controller as
 * its owner tag; OnDestroy and the destructor both release it by the same tag. The differences
 * stay put until the next Update rewrites them.
 */
#include "room/camera/CinemachineInputCtrl.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/InputAxes.h"
#include "platform/ui/TouchInput.h"
#include "platform/vcam/InputAxisSource.h"

namespace Tamsel {

void ReadFields(Catalog::FieldReader& r, CinemachineInputCtrl& c) {
    r.Read("ScreenAdaptFactor", c.ScreenAdaptFactor);
    r.Read("TouchSensitivityX", c.TouchSensitivityX);
    r.Read("TouchXInputMapTo", c.TouchXInputMapTo);
    r.Read("TouchSensitivityY", c.TouchSensitivityY);
    r.Read("TouchYInputMapTo", c.TouchYInputMapTo);
    r.Read("SnapCameraSensitivityForTouch", c.SnapCameraSensitivityForTouch);
}

namespace {
const Catalog::RegisterComponent<CinemachineInputCtrl> kInputCtrl{"CinemachineInputCtrl"};
}  // namespace

CinemachineInputCtrl::~CinemachineInputCtrl() { Vcam::InputAxisSource::Release(this); }

void CinemachineInputCtrl::Start() {
    // Replaces what ReadFields loaded. As a divisor, 0.5 doubles the pinch: 10 units of spread at
    // factor 1 give 20.
    SnapCameraSensitivityForTouch = 0.5f;
    // Held weakly: the source must not keep a destroyed controller answering.
    std::weak_ptr<CinemachineInputCtrl> self = std::static_pointer_cast<CinemachineInputCtrl>(shared_from_this());
    Vcam::InputAxisSource::Set(
        [self](const std::string& name) {
            auto ctrl = self.lock();
            return ctrl ? ctrl->GetInputAxis(name) : Engine::InputAxes::GetAxis(name);
        },
        this);
}

void CinemachineInputCtrl::OnDestroy() { Vcam::InputAxisSource::Release(this); }

float CinemachineInputCtrl::GetInputAxis(const std::string& axisName) const {
    if (axisName == TouchXInputMapTo) return touchXDiff;
    if (axisName == TouchYInputMapTo) return touchYDiff;
    if (axisName == SNAPCAMERA_AXIS) return snapDiff;
    return Engine::InputAxes::GetAxis(axisName);
}

bool CinemachineInputCtrl::IsCurrentHasInput() const {
    // Absolute values keep opposite movements from cancelling: 3 and -3 count as 6, not 0.
    return std::fabs(touchXDiff) + std::fabs(touchYDiff) + std::fabs(snapDiff) > 0;
}

void CinemachineInputCtrl::Update() {
    const int count = UI::TouchInput::touchCount();
    if (count == 1) {
        touchMode = 1;
        const UI::Touch touch = UI::TouchInput::GetTouch(0);
        // The sensitivity divides, so a larger one turns more slowly: 20 units at factor 1 and
        // sensitivity 10 give 2. The floor of 0.01 keeps a zero or negative setting from dividing
        // by zero or reversing the axis.
        touchXDiff = touch.deltaPosition.x * ScreenAdaptFactor / std::max(TouchSensitivityX, 0.01f);
        touchYDiff = touch.deltaPosition.y * ScreenAdaptFactor / std::max(TouchSensitivityY, 0.01f);
        snapDiff = 0;
    } else if (count >= 2) {
        const glm::vec2 first = UI::TouchInput::GetTouch(0).position, second = UI::TouchInput::GetTouch(1).position;
        // The first two-finger frame takes its own distance as the previous one, so the pinch
        // starts at 0 instead of jumping from an old distance.
        if (touchMode < 2) {
            touchMode = 2;
            touch1_InitPos = first;
            touch2_InitPos = second;
            preTouchDis = glm::distance(first, second);
        }
        const float distance = glm::distance(first, second);
        snapDiff = (distance - preTouchDis) * ScreenAdaptFactor / std::max(SnapCameraSensitivityForTouch, 0.01f);
        preTouchDis = distance;
        touchXDiff = touchYDiff = 0;
    } else {
        touchXDiff = touchYDiff = snapDiff = 0;
        touchMode = 0;
    }
}

}  // namespace Tamsel
