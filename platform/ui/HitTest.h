// Finding the objects under a screen point: the graphics of every active canvas, topmost
// first, then the hits of the active pointer raycasters (see PointerRaycaster.h).
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/PointerHit.h"

namespace Tamsel::UI {

std::vector<PointerHit> HitTestAll(const Tamsel::Engine::Engine& engine, glm::vec2 screenPoint);

}  // namespace Tamsel::UI
