// The scene-switch buttons of the developers' scenes: five buttons "Load0" to "Load4", 100 x
// 100 pixels, stacked upwards from the bottom-left corner of the screen; pressing one asks
// SceneMgr for the scene of that index. None of the paths is a host scene name, so a press
// only leaves the current script module.
#pragma once

#include <array>
#include <string>

#include "platform/imgui/GUI.h"
#include "platform/imgui/GuiBehaviour.h"

class TestLoadScene1 : public Tamsel::Gui::GuiBehaviour {
public:
    std::array<std::string, 5> paths = {"Scenes/friendtalk", "Scenes/friend", "Scenes/role", "Scenes/roleinfo",
                                        "Assets/Art/Scenes/Test.scene"};

    // Button i: x 10, y = screen height - 100 i - 120 (GUI pixels from the top-left).
    static Tamsel::Gui::Rect ButtonRect(int index);

    void OnGUI() override;
};
