/*
 * Keeps one pointer position and one record per button, shared by the whole process, and answers
 * queries by comparing stored frame numbers with the engine's current frame count. The scripting
 * calls stamp the frame in which a change is to show. Nothing clears an edge afterwards: it stops
 * matching once the frame count moves on.
 */
#include "platform/engine/Mouse.h"

#include <algorithm>
#include <array>

#include "platform/engine/Engine.h"

namespace Tamsel::Engine {
namespace {

struct ButtonState {
    bool held = false;        // the scripted button is down now
    int downFrame = -1;       // the frame of its last down
    int upFrame = -1;         // the frame of its last up
    bool upHadPress = false;  // that up ended a press
    glm::vec2 downPosition{0.0f};
};

struct MouseState {
    glm::vec2 position{0.0f};
    std::array<ButtonState, Mouse::kButtonCount> buttons{};
};

MouseState& State() {
    static MouseState state;
    return state;
}

int CurrentFrame() { return Engine::HasCurrent() ? Engine::Current().time().frameCount : 0; }

// Between frames the stamp is the coming frame: with frameCount 7, a press is stamped 8 and stays
// unseen until the count reaches 8.
int TargetFrame() {
    const bool inFrame = Engine::HasCurrent() && Engine::Current().inFrame();
    return CurrentFrame() + (inFrame ? 0 : 1);
}

ButtonState* Button(int button) {
    if (button < 0 || button >= Mouse::kButtonCount) return nullptr;
    return &State().buttons[static_cast<size_t>(button)];
}

// Down during the frame: from its down frame on while held, or until the up that ended it.
bool IsDown(const ButtonState& b, int frame) {
    if (b.downFrame < 0 || frame < b.downFrame) return false;
    // A release clears held at once though its up frame may lie ahead, so the button still counts
    // as down until that frame.
    return b.held || (b.upHadPress && frame < b.upFrame);
}

}  // namespace

bool Mouse::GetMouseButtonDown(int button) {
    const ButtonState* b = Button(button);
    return b && b->downFrame >= 0 && b->downFrame == CurrentFrame();
}

bool Mouse::GetMouseButton(int button) {
    const ButtonState* b = Button(button);
    return b && IsDown(*b, CurrentFrame());
}

bool Mouse::GetMouseButtonUp(int button) {
    const ButtonState* b = Button(button);
    return b && b->upFrame >= 0 && b->upFrame == CurrentFrame();
}

glm::vec3 Mouse::mousePosition() { return {State().position, 0.0f}; }

std::optional<glm::vec2> Mouse::PressPosition(int button) {
    const ButtonState* b = Button(button);
    if (!b) return std::nullopt;
    const int frame = CurrentFrame();
    // A new press overwrites downPosition, so in the up frame the position is given only if no
    // later press has been stamped.
    if (IsDown(*b, frame) || (b->upHadPress && b->upFrame == frame && b->downFrame <= frame)) return b->downPosition;
    return std::nullopt;
}

void Mouse::MoveTo(glm::vec2 position) { State().position = position; }

void Mouse::PressButton(int button) {
    ButtonState* b = Button(button);
    if (!b || b->held) return;
    b->held = true;
    b->downFrame = TargetFrame();
    b->downPosition = State().position;
}

void Mouse::ReleaseButton(int button) {
    ButtonState* b = Button(button);
    if (!b) return;
    b->upHadPress = b->held;
    // Press and release both made between frames 7 and 8 give down 8 and up max(8, 9) = 9, so
    // frame 8 still sees the button held.
    b->upFrame = b->held ? std::max(TargetFrame(), b->downFrame + 1) : TargetFrame();
    b->held = false;
}

void Mouse::Reset() { State() = MouseState{}; }

}  // namespace Tamsel::Engine
