/*
 * Each update takes one of two paths. The steady turn is relative to the current pose and keeps no
 * state, while the swing keeps its angle in curRotVector and its speed in vel and writes absolute
 * Euler angles.
 */
#include "room/render/RotationSystem.h"

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"

namespace Tamsel {

void ReadFields(Catalog::FieldReader& r, RotationSystem& c) {
    r.Read("curRotVector", c.curRotVector);
    r.Read("vel", c.vel);
    r.Read("axis", c.axis);
    r.Read("positiveDirection", c.positiveDirection);
    r.Read("local", c.local);
    r.Read("simpleRotation", c.simpleRotation);
    r.Read("startRotVector", c.startRotVector);
    r.Read("speedSimpleRotation", c.speedSimpleRotation);
    r.Read("smoothTime", c.smoothTime);
    r.Read("smoothlyStop", c.smoothlyStop);
    r.Read("minAngle", c.minAngle);
    r.Read("maxAngle", c.maxAngle);
}

namespace {
const Catalog::RegisterComponent<RotationSystem> kRotationSystem{"RotationSystem"};

// The axis as an index into a 3-vector; an unknown value read from content turns about X.
int AxisIndex(RotateAxis axis) {
    const int index = static_cast<int>(axis);
    return index >= 0 && index <= 2 ? index : 0;
}
}  // namespace

RotationSystem::~RotationSystem() = default;

// The swing begins at startRotVector whatever curRotVector held before; the two components off the
// axis then keep these start values.
void RotationSystem::Awake() { curRotVector = startRotVector; }

void RotationSystem::Update() {
    if (simpleRotation) {
        SimpleRotation();
    } else {
        Rotation();
    }
}

void RotationSystem::SimpleRotation() {
    glm::vec3 turn(0.0f);
    turn[AxisIndex(axis)] = speedSimpleRotation * Engine::Time::fixedDeltaTime();
    gameObject()->transform().Rotate(turn, local ? Engine::Space::Self : Engine::Space::World);
}

void RotationSystem::Rotation() {
    const int i = AxisIndex(axis);
    // Smoothing slows down as it nears its target, so the target lies smoothlyStop beyond the
    // bound to make sure the bound is crossed. With the defaults it heads for 181 and turns back
    // at 180.
    const float target = positiveDirection ? maxAngle + smoothlyStop : minAngle - smoothlyStop;
    curRotVector[i] = Engine::Mathf::SmoothDamp(curRotVector[i], target, vel, smoothTime);
    auto& transform = gameObject()->transform();
    if (local) {
        transform.set_localEulerAngles(curRotVector);
    } else {
        transform.set_eulerAngles(curRotVector);
    }
    // Tests the kept angle, not one read back from the transform. vel is not cleared, so the
    // motion carries its speed into the reversal.
    if (positiveDirection) {
        if (curRotVector[i] >= maxAngle) positiveDirection = false;
    } else if (curRotVector[i] <= minAngle) {
        positiveDirection = true;
    }
}

}  // namespace Tamsel
