// What the running GUI pass shares with the controls (internal to the GUI).
#pragma once

#include <vector>

#include "platform/imgui/GUI.h"

namespace Tamsel::Gui {

struct PassFrame {
    bool running = false;
    bool clickTaken = false;
    std::vector<Control> controls;
};

PassFrame& CurrentPassFrame();

}  // namespace Tamsel::Gui
