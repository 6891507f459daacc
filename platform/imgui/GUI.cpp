/*
 * Answers the immediate-mode controls and records them in one shared PassFrame, which the GUI pass
 * resets and marks as running. A control called outside a pass logs an error and is not recorded.
 * Button decides its click from the mouse state at the moment of the call, so call order matters
 * when buttons overlap.
 */
#include "platform/imgui/GUI.h"

#include "platform/engine/Console.h"
#include "platform/engine/Mouse.h"
#include "platform/imgui/GuiPassState.h"
#include "platform/render/Screen.h"

namespace Tamsel::Gui {
namespace {

PassFrame& Frame() {
    static PassFrame frame;
    return frame;
}

// Mirrors y: on a screen 600 high, a mouse y of 590 becomes 10.
glm::vec2 ToGui(glm::vec2 screen) { return {screen.x, static_cast<float>(Render::Screen::height()) - screen.y}; }

bool Allowed(const char* control, const std::string& text) {
    if (Frame().running) return true;
    Engine::Console::LogError(std::string("GUI.") + control + "(\"" + text + "\") was called outside a GUI pass");
    return false;
}

// Whether this button takes the frame's click: the primary button came up inside it after
// going down inside it, and no earlier button of the pass took that up.
bool TakesClick(const Rect& rect) {
    auto& frame = Frame();
    if (frame.clickTaken || !Engine::Mouse::GetMouseButtonUp(0)) return false;
    const auto press = Engine::Mouse::PressPosition(0);
    if (!press || !rect.Contains(ToGui(*press)) || !rect.Contains(GUI::PointerPosition())) return false;
    frame.clickTaken = true;
    return true;
}

}  // namespace

PassFrame& CurrentPassFrame() { return Frame(); }

bool GUI::Button(const Rect& rect, const std::string& text) {
    if (!Allowed("Button", text)) return false;
    const bool clicked = TakesClick(rect);
    // Recorded whether clicked or not, with the same answer the caller gets.
    Frame().controls.push_back({ControlKind::Button, rect, text, clicked});
    return clicked;
}

void GUI::Label(const Rect& rect, const std::string& text) {
    if (Allowed("Label", text)) Frame().controls.push_back({ControlKind::Label, rect, text});
}

bool GUI::inPass() { return Frame().running; }

// Refers to the live list, which the next pass clears; copy it to keep it longer.
const std::vector<Control>& GUI::controls() { return Frame().controls; }

glm::vec2 GUI::PointerPosition() {
    const glm::vec3 p = Engine::Mouse::mousePosition();
    return ToGui({p.x, p.y});
}

}  // namespace Tamsel::Gui
