// Finding the objects under a screen point: the graphics of every active canvas, topmost
// first, then (with an active PhysicsRaycaster) the ScreenColliders, nearest first.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Engine.h"
#include "platform/ui/RaycastResult.h"

namespace Tamsel::UI {

std::vector<RaycastResult> RaycastAll(const Tamsel::Engine::Engine& engine, glm::vec2 screenPoint);

}  // namespace Tamsel::UI
