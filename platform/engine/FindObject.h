// Finds a scene object by name: the first active object of that name, across the loaded
// scenes in load order and the kept objects, depth first. Inactive objects (and those under
// an inactive parent) are not found.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"

namespace Tamsel::Engine {

// None when no active object has the name, or no engine is running.
std::shared_ptr<GameObject> FindActiveObject(const std::string& name);

}  // namespace Tamsel::Engine
