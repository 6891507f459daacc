// Components of the developers' viewer scenes that carry no fields or behaviour here: the gift
// effect viewer and the role animation view.
#pragma once

#include "platform/engine/Component.h"

class GiftEffectViewer : public Tamsel::Engine::Component {};

namespace Tamsel {

class RoleAnimationView : public Engine::Component {};

}  // namespace Tamsel
