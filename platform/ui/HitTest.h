// Finding the objects under a screen point: the graphics of every active canvas, topmost
// first, then (with an active ColliderPicker) the ScreenColliders, nearest first.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/PointerHit.h"

namespace Tamsel::UI {

std::vector<PointerHit> HitTestAll(const Tamsel::Engine::Engine& engine, glm::vec2 screenPoint);

}  // namespace Tamsel::UI
