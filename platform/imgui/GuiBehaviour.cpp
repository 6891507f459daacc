/*
 * Adds a component to the current engine's GUI pass when enabled and removes it when disabled;
 * without a current engine, neither does anything.
 */
#include "platform/imgui/GuiBehaviour.h"

#include "platform/imgui/GuiPass.h"

namespace Tamsel::Gui {

void GuiBehaviour::OnEnable() {
    if (Engine::Engine::HasCurrent())
        GuiPass::Add(Engine::Engine::Current(), std::static_pointer_cast<GuiBehaviour>(shared_from_this()));
}

void GuiBehaviour::OnDisable() {
    if (Engine::Engine::HasCurrent()) GuiPass::Remove(Engine::Engine::Current(), *this);
}

}  // namespace Tamsel::Gui
