// The mouse-driven avatar preview of the developers' scenes: the avatar hangs under two pivots
// (roleTransOutX turns about its own x axis, roleTransInY about its own vertical axis) and a
// mover (moveTrans), looked at by the camera camTran along z.
//
//   right button drag      turns: -dx * rotXSpeed degrees about y, -dy * rotYSpeed about x
//   middle drag, or left   pans moveTrans in world x and y by k * (-dx, dy) * moveXSpeed * the
//   drag with left shift   smoothed frame time, k = camera z / maxDist (farther pans faster)
//   wheel                  camera z -= wheel * camMoveSpeed, kept in [minDist, maxDist]
//   R                      everything back as at the first run (isFace off)
//   F                      moveTrans's local x and z to 0
//   Space                  pose back; then alternately the face close-up (camera z 0.5,
//                          moveTrans local y -1.553) and the camera back where it began
//
// Until all four transforms are set (and alive) it does nothing; the first run, or the first
// frame after that in which they all are, records the pose that R and Space go back to.
#pragma once

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace Tamsel::Editor {

class RoleCombineView : public Engine::Component {
public:
    using TransformPtr = std::shared_ptr<Engine::Transform>;

    TransformPtr camTran;
    TransformPtr roleTransOutX;
    TransformPtr roleTransInY;
    TransformPtr moveTrans;
    float rotXSpeed = 0.5f;
    float rotYSpeed = 0.2f;
    float moveXSpeed = 1.0f;
    float camMoveSpeed = 1.0f;
    float minDist = 0.2f;
    float maxDist = 4.0f;
    bool isFace = false;
    glm::vec3 prePos{0.0f};
    glm::vec3 initCamPos{0.0f};
    glm::quat initLocalRotY{1, 0, 0, 0};
    glm::quat initRotX{1, 0, 0, 0};
    glm::vec3 initLocalMovePos{0.0f};

    // The camera's position, the pivots' rotations and the mover's position as at the first run.
    void Init();

protected:
    void Start() override;
    void Update() override;

private:
    bool Ready() const;
    void RecordInitial();
    void Zoom(float wheel);
    void Turn(const glm::vec3& mouse);
    void Pan(const glm::vec3& mouse);
    void Keys();
    void ToggleFace();

    bool recorded_ = false;  // the first run recorded the initial pose
};

}  // namespace Tamsel::Editor
