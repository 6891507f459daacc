// The mouse as the frame sees it: its position in pixels from the bottom-left of the screen
// and three buttons (0 primary, 1 secondary, 2 middle), each down in the frame it goes down,
// held while it stays down and up in the frame it comes up. Its wheel is the input axis
// "Mouse ScrollWheel" (InputAxes). Headless there is no mouse: tests and the host script it,
// like the keyboard. Main thread only.
//
//   Mouse::MoveTo({120, 40});
//   Mouse::PressButton(0);    // between frames: down in the next frame, held after it
//   engine.Step(dt);          // GetMouseButtonDown(0) and GetMouseButton(0) are true
//   Mouse::ReleaseButton(0);
//   engine.Step(dt);          // GetMouseButtonUp(0) is true, GetMouseButton(0) false
#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Tamsel::Engine {

class Mouse {
public:
    static constexpr int kButtonCount = 3;

    // For a button outside 0 to 2 these are false.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels from the bottom-left; z is 0.
    static glm::vec3 mousePosition();
    // Where the button's press went down, while it is held and in the frame it comes up;
    // none otherwise, and in the up frame of an up that had no press (a press that began
    // where nothing saw it).
    static std::optional<glm::vec2> PressPosition(int button);

    // Scripting. The pointer moves at once.
    static void MoveTo(glm::vec2 position);
    // The button goes down, at the pointer's position now, in the frame now running or,
    // between frames, in the next one; a button already down stays as it is.
    static void PressButton(int button);
    // The button comes up in the frame now running or the next one (not before the frame
    // after its press). An up without a press is reported as an up all the same.
    static void ReleaseButton(int button);
    // Forgets the buttons and puts the pointer at the origin (tests).
    static void Reset();
};

}  // namespace Tamsel::Engine
