// Drives the scripted mouse in GUI pixels (top-left origin) and steps the engine a frame per
// pointer action.
#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Mouse.h"
#include "platform/render/Screen.h"

namespace Tamsel::Testing {

// Places the scripted mouse at a GUI point, changes a button and steps the engine, so that a GUI
// pass sees each change in its own frame. MoveTo alone does not step. The mouse is global, hence
// the reset at both ends, and the engine must outlive this object.
class GuiPointer {
public:
    static constexpr float kFrame = 1.0f / 30.0f;

    explicit GuiPointer(Engine::Engine& engine) : engine_(engine) { Engine::Mouse::Reset(); }
    ~GuiPointer() { Engine::Mouse::Reset(); }

    // On a screen 600 high, GUI y 200 becomes 400.
    static glm::vec2 ToScreen(glm::vec2 gui) { return {gui.x, static_cast<float>(Render::Screen::height()) - gui.y}; }

    void MoveTo(glm::vec2 gui) { Engine::Mouse::MoveTo(ToScreen(gui)); }
    void Down(glm::vec2 gui, int button = 0) {
        MoveTo(gui);
        Engine::Mouse::PressButton(button);
        engine_.Step(kFrame);
    }
    void Up(glm::vec2 gui, int button = 0) {
        MoveTo(gui);
        Engine::Mouse::ReleaseButton(button);
        engine_.Step(kFrame);
    }
    void Click(glm::vec2 gui) {
        Down(gui);
        Up(gui);
    }
    void Frame() { engine_.Step(kFrame); }

private:
    Engine::Engine& engine_;
};

}  // namespace Tamsel::Testing
