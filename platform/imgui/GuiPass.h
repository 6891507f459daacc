// The GUI pass of an engine: a render-phase frame hook, installed when the first GuiBehaviour
// of that engine is enabled, that runs the enabled GuiBehaviours with GUI calls allowed.
#pragma once

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/imgui/GuiBehaviour.h"

namespace Tamsel::Gui {

class GuiPass {
public:
    static void Add(Engine::Engine& engine, const std::shared_ptr<GuiBehaviour>& drawer);
    static void Remove(Engine::Engine& engine, const GuiBehaviour& drawer);
};

}  // namespace Tamsel::Gui
