/*
 * Rebuilds a label's rotation, scale and place each frame from the camera and a stored base
 * position.
 */
#include "shell/ui/TowardCamera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Rotation.h"

namespace Tamsel {

void TowardCamera::Awake() {
    if (auto go = gameObject()) position = go->transform().position();
}

void TowardCamera::LateUpdate() {
    auto go = gameObject();
    if (!go || !camT || !camT->gameObject().IsAlive()) return;
    Engine::Transform& self = go->transform();
    self.set_rotation(Engine::LookRotation(-camT->forward()));
    const float depth = camT->InverseTransformPoint(self.position()).z;
    self.set_localScale({0.2f * depth, 0.2f * depth, 1.0f});
    // Starts from the stored base, so raises do not add up: depth 10 gives 0.3.
    self.set_position({position.x, position.y + 0.03f * depth, position.z});
}

}  // namespace Tamsel
