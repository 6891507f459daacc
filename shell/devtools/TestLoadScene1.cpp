/*
 * Draws one button for each entry of paths on each GUI pass and hands a pressed button's path to
 * SceneMgr.
 */
#include "shell/devtools/TestLoadScene1.h"

#include "platform/render/Screen.h"
#include "shell/scenes/SceneMgr.h"

Tamsel::Gui::Rect TestLoadScene1::ButtonRect(int index) {
    const float height = static_cast<float>(Tamsel::Render::Screen::height());
    // On a screen 720 pixels high, button 0 gets y 600 and button 1 y 500.
    return {10.0f, height - 100.0f * static_cast<float>(index) - 120.0f, 100.0f, 100.0f};
}

void TestLoadScene1::OnGUI() {
    for (int i = 0; i < static_cast<int>(paths.size()); ++i) {
        if (Tamsel::Gui::GUI::Button(ButtonRect(i), "Load" + std::to_string(i)))
            Tamsel::SceneMgr::Instance()->LoadScene(paths[static_cast<size_t>(i)]);
    }
}
