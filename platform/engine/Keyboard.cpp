#include "platform/engine/Keyboard.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/engine/Engine.h"

namespace Tamsel::Engine {
namespace {

// A scripted key stroke: down from downFrame, up in upFrame (INT_MAX while it is held).
struct Stroke {
    KeyCode key;
    int downFrame;
    int upFrame;
};

std::vector<Stroke>& Strokes() {
    static std::vector<Stroke> strokes;
    return strokes;
}

int CurrentFrame() { return Engine::HasCurrent() ? Engine::Current().time().frameCount : 0; }

// The frame a scripted action lands in: the one running, or between frames the next one.
int TargetFrame() {
    const bool inFrame = Engine::HasCurrent() && Engine::Current().inFrame();
    return CurrentFrame() + (inFrame ? 0 : 1);
}

// Strokes that came up before this frame are dropped as new ones come.
void DropPast() {
    const int now = CurrentFrame();
    std::erase_if(Strokes(), [now](const Stroke& s) { return s.upFrame < now; });
}

template <class Test>
bool AnyStroke(KeyCode key, Test test) {
    const int frame = CurrentFrame();
    const auto& strokes = Strokes();
    return std::any_of(strokes.begin(), strokes.end(), [&](const Stroke& s) { return s.key == key && test(s, frame); });
}

Stroke* HeldStroke(KeyCode key) {
    for (auto& s : Strokes())
        if (s.key == key && s.upFrame == INT_MAX) return &s;
    return nullptr;
}

}  // namespace

bool Keyboard::GetKeyDown(KeyCode key) {
    return AnyStroke(key, [](const Stroke& s, int frame) { return s.downFrame == frame; });
}

bool Keyboard::GetKey(KeyCode key) {
    return AnyStroke(key, [](const Stroke& s, int frame) { return s.downFrame <= frame && frame < s.upFrame; });
}

bool Keyboard::GetKeyUp(KeyCode key) {
    return AnyStroke(key, [](const Stroke& s, int frame) { return s.upFrame == frame; });
}

void Keyboard::PressKey(KeyCode key) { PressKeyOnFrame(key, TargetFrame()); }

void Keyboard::PressKeyOnFrame(KeyCode key, int frame) {
    DropPast();
    Strokes().push_back({key, frame, frame + 1});
}

void Keyboard::HoldKey(KeyCode key) {
    DropPast();
    if (!HeldStroke(key)) Strokes().push_back({key, TargetFrame(), INT_MAX});
}

void Keyboard::ReleaseKey(KeyCode key) {
    if (Stroke* held = HeldStroke(key)) held->upFrame = std::max(TargetFrame(), held->downFrame + 1);
}

void Keyboard::Reset() { Strokes().clear(); }

}  // namespace Tamsel::Engine
