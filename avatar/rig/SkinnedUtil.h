// Dressing a pet with an accessory mesh made on the pet's own skeleton.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"

namespace Tamsel {

class SkinnedUtil {
public:
    // Activates both objects, re-binds the accessory's renderer to the pet's transforms of
    // the same names (found below the pet's child `rootName`, a name or a path), destroys the
    // accessory's own "Root" at the end of the frame and hangs the accessory under the pet,
    // keeping its local pose; returns the pet. No bind pose changes. A pet whose bones name
    // one bone twice, an accessory bone the pet lacks, a missing `rootName` child or an
    // accessory without a skinned renderer stop it with one error line, before anything but
    // the activation has changed; the answer is then none.
    static std::shared_ptr<Engine::GameObject> CombineChickPet(const std::shared_ptr<Engine::GameObject>& chickGo,
                                                               const std::shared_ptr<Engine::GameObject>& acceGo,
                                                               const std::string& rootName);
};

}  // namespace Tamsel
