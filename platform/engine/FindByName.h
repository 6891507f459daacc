// Looking up a scene object by its name, as room code finds the objects its scene provides
// ("DynamicRoot", a template object).
#pragma once

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"

namespace Tamsel::Engine {

// The first object of that name that is active in the hierarchy, across the loaded scenes
// (the kept-objects scene last), depth first; none when no active object has the name.
std::shared_ptr<GameObject> FindActiveObject(const std::string& name);

}  // namespace Tamsel::Engine
