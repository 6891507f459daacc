// Turns an object: steadily (simpleRotation: speedSimpleRotation degrees per fixed step about
// one axis), or in a smoothed swing of one Euler angle between minAngle and maxAngle that
// reverses just before the smoothing would settle beyond each bound.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace Tamsel {

enum class RotateAxis { X = 0, Y = 1, Z = 2 };

class RotationSystem : public Engine::Component {
public:
    ~RotationSystem() override;

    glm::vec3 curRotVector{0.0f};  // Euler angles, degrees
    float vel = 0;                 // the smoothing's velocity, kept from frame to frame
    RotateAxis axis = RotateAxis::X;
    bool positiveDirection = true;
    bool local = false;  // angles in the parent's space (turns in the own space) instead of the world's
    bool simpleRotation = false;
    glm::vec3 startRotVector{0.0f};
    float speedSimpleRotation = 30;
    float smoothTime = 1;
    float smoothlyStop = 1;
    float minAngle = -180;
    float maxAngle = 180;

    // Turns by speedSimpleRotation x the fixed physics step (not the frame time) degrees.
    void SimpleRotation();
    // One step of the swing, written into the object's local or world Euler angles.
    void Rotation();

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Tamsel
