// Animator controllers from the content catalog: the .controller entry at an address, then
// each model it names; the controller is bound once all have arrived (on later frames).
// Everything it loaded is given back once the controller is made: the controller keeps the
// clips it plays, not the models.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/anim/AnimatorController.h"

namespace Tamsel::Engine {

// done gets the controller, or none with the reason (an address no catalog holds, a
// controller or model that does not read, a missing clip or transform).
void LoadAnimatorControllerAsync(
    const std::string& address,
    std::function<void(std::shared_ptr<AnimatorController> controller, const std::string& error)> done);

}  // namespace Tamsel::Engine
