// A point that trails an avatar's head smoothly, for cameras to follow or look at. It starts at
// the root's position plus the turned head offset and then, each frame after the animation
// step, closes on the real head: a share of the distance (Time) or a distance per second
// (Speed), by the smoothed delta time. Only its position moves.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace Tamsel {

enum class CorrectionMode : int { Time = 0, Speed = 1 };

class CharacterVirtualHeadRig : public Engine::Component {
public:
    ~CharacterVirtualHeadRig() override;

    std::weak_ptr<Engine::Transform> root;
    std::weak_ptr<Engine::Transform> realHeadRig;
    glm::vec3 headFixedOffset{0.0f, 1.75f, 0.0f};
    CorrectionMode correctionMode = CorrectionMode::Time;
    float correctionFactor = 1.5f;

    void Init(const std::shared_ptr<Engine::Transform>& _root, const std::shared_ptr<Engine::Transform>& _realHeadRig,
              const glm::vec3& _headOffset, CorrectionMode _correctionMode, float _correctionFactor);

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace Tamsel
