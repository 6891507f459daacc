/*
 * Places a virtual camera relative to its follow target. Each stage leaves the state untouched
 * when there is no target. The framing stage works back from the rotation already in the state,
 * the third-person stage sets position and rotation together, and the orbital stage sets only the
 * position, from an angle driven by input.
 */
#include "platform/vcam/BodyStages.h"

#include <cmath>

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Rotation.h"
#include "platform/vcam/VirtualCameraBase.h"

namespace Tamsel::Vcam {

void ReadFields(Catalog::FieldReader& r, FramingFollow& c) {
    r.Read("cameraDistance", c.cameraDistance);
    r.Read("trackedObjectOffset", c.trackedObjectOffset);
    r.Read("screenX", c.screenX);
    r.Read("screenY", c.screenY);
}

void ReadFields(Catalog::FieldReader& r, ThirdPersonFollow& c) {
    r.Read("shoulderOffset", c.shoulderOffset);
    r.Read("verticalArmLength", c.verticalArmLength);
    r.Read("cameraSide", c.cameraSide);
    r.Read("cameraDistance", c.cameraDistance);
}

void ReadFields(Catalog::FieldReader& r, OrbitalFollow& c) {
    r.Read("followOffset", c.followOffset);
    r.Read("headingAxis", c.headingAxis);
    r.Read("bindToTarget", c.bindToTarget);
}

namespace {
const Catalog::RegisterComponent<FramingFollow> kFramingFollow{"FramingFollow"};
const Catalog::RegisterComponent<ThirdPersonFollow> kThirdPersonFollow{"ThirdPersonFollow"};
const Catalog::RegisterComponent<OrbitalFollow> kOrbitalFollow{"OrbitalFollow"};

// The heading (turn about world up) of a rotation, in degrees.
float HeadingOf(const glm::quat& rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    // Facing straight up or down leaves no horizontal direction to measure, so the heading falls
    // back to 0.
    if (std::fabs(forward.x) < 1e-6f && std::fabs(forward.z) < 1e-6f) return 0.0f;
    // x comes first so that the angle is counted from +z towards +x: a forward of (1, 0, 0) gives
    // 90 degrees, and (0, 0, 1) gives 0.
    return std::atan2(forward.x, forward.z) * Engine::Mathf::Rad2Deg;
}
}  // namespace

FramingFollow::~FramingFollow() = default;

void FramingFollow::MutateCameraState(VirtualCameraBase& vcam, CameraState& state, float) {
    auto target = vcam.Follow();
    if (!target) return;
    const glm::vec3 point = target->position() + target->rotation() * trackedObjectOffset;
    // How far the target sits off the view's centre at that distance.
    const float halfHeight = cameraDistance * std::tan(state.lens.fieldOfView * 0.5f * Engine::Mathf::Deg2Rad);
    // The target's place in the camera's own axes. With a 90 degree field of view and distance 10
    // the half height is 10, so screenY 0.75 puts the target 5 units up from the centre and 0.5
    // puts it in the middle.
    const glm::vec3 local((screenX - 0.5f) * 2.0f * halfHeight, (screenY - 0.5f) * 2.0f * halfHeight, cameraDistance);
    // Uses the rotation as it stands now; changing it afterwards would shift the target away from
    // the wanted screen spot.
    state.position = point - state.rotation * local;
}

ThirdPersonFollow::~ThirdPersonFollow() = default;

void ThirdPersonFollow::MutateCameraState(VirtualCameraBase& vcam, CameraState& state, float) {
    auto target = vcam.Follow();
    if (!target) return;
    const glm::quat rotation = target->rotation();
    const glm::quat heading = Engine::AngleAxis(HeadingOf(rotation), {0, 1, 0});
    // Maps 0..1 to -1..1: 0 mirrors the shoulder to the other side, 0.5 centres it and 1 takes the
    // offset as given.
    const float side = Engine::Mathf::Clamp01(cameraSide) * 2.0f - 1.0f;
    // Only the heading turns the shoulder, so looking up or down doesn't swing it around the
    // target; the arm and the distance below follow the full rotation.
    const glm::vec3 shoulder =
        target->position() + heading * glm::vec3(shoulderOffset.x * side, shoulderOffset.y, shoulderOffset.z);
    const glm::vec3 hand = shoulder + rotation * glm::vec3(0, verticalArmLength, 0);
    state.position = hand - rotation * glm::vec3(0, 0, cameraDistance);
    state.rotation = rotation;
}

OrbitalFollow::OrbitalFollow() {
    headingAxis.wrap = true;
    headingAxis.inputAxisName = "Mouse X";
}

OrbitalFollow::~OrbitalFollow() = default;

void OrbitalFollow::MutateCameraState(VirtualCameraBase& vcam, CameraState& state, float deltaTime) {
    if (auto provider = vcam.inputAxisProvider()) headingAxis.SetInputAxisProvider(0, provider);
    // Runs before the target check, so the axis keeps following input even while there is nothing
    // to follow.
    headingAxis.Update(deltaTime);
    auto target = vcam.Follow();
    if (!target) return;
    // When bound, the axis value is added to the target's heading: heading 90 and axis 30 place
    // the offset at 120 degrees. Otherwise the angle is counted from the world axes and the
    // target's turning has no effect.
    const float base = bindToTarget ? HeadingOf(target->rotation()) : 0.0f;
    state.position = target->position() + Engine::AngleAxis(base + headingAxis.Value, {0, 1, 0}) * followOffset;
}

}  // namespace Tamsel::Vcam
