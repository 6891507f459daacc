// The immediate-mode GUI: controls that a component calls while the frame's GUI pass runs it
// (GuiBehaviour::OnGUI), answered at once from the mouse. Rectangles are in pixels from the
// top-left of the screen, y downwards; the mouse's bottom-left pixels are turned over with the
// screen's height. Headless nothing is drawn: each pass keeps a list of the controls called,
// for tests and tools. Main thread only.
//
//   void OnGUI() override {
//       if (GUI::Button({10, 10, 100, 40}, "Load")) Load();
//       GUI::Label({10, 60, 100, 20}, status);
//   }
//
// A button is clicked in the pass of the frame in which the primary mouse button comes up
// with the pointer inside it, when that press also went down inside it; a press that went
// down outside it, and an up without a press, click nothing. One up clicks at most one button:
// the first one the pass calls that holds both points.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace Tamsel::Gui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // Left and top edges inside, right and bottom edges outside, so touching rectangles never
    // share a point.
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

enum class ControlKind { Button, Label };

struct Control {
    ControlKind kind;
    Rect rect;
    std::string text;
    bool clicked = false;
};

class GUI {
public:
    // True when this call takes the frame's click (see above). Outside a GUI pass it is false
    // and writes a console error.
    static bool Button(const Rect& rect, const std::string& text);
    static void Label(const Rect& rect, const std::string& text);

    // True while the GUI pass runs.
    static bool inPass();
    // The controls called in the pass running, or in the last pass, in call order.
    static const std::vector<Control>& controls();
    // The mouse position in GUI pixels (top-left origin).
    static glm::vec2 PointerPosition();
};

}  // namespace Tamsel::Gui
