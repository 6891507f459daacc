// A component of the developers' avatar-preset scene; it has no fields or behaviour here.
#pragma once

#include "platform/engine/Component.h"

namespace Tamsel::Editor::Fashion {

class RolePresetGenerator : public Engine::Component {};

}  // namespace Tamsel::Editor::Fashion
