#include "platform/engine/Keyboard.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"

namespace Tamsel::Engine {
namespace {

// Scripted presses: (key, frame). Presses of past frames are dropped as new ones come.
std::vector<std::pair<KeyCode, int>>& Presses() {
    static std::vector<std::pair<KeyCode, int>> presses;
    return presses;
}

int CurrentFrame() { return Engine::HasCurrent() ? Engine::Current().time().frameCount : 0; }

}  // namespace

bool Keyboard::GetKeyDown(KeyCode key) {
    const int frame = CurrentFrame();
    const auto& presses = Presses();
    return std::any_of(presses.begin(), presses.end(),
                       [&](const auto& press) { return press.first == key && press.second == frame; });
}

void Keyboard::PressKey(KeyCode key) {
    const bool inFrame = Engine::HasCurrent() && Engine::Current().inFrame();
    PressKeyOnFrame(key, CurrentFrame() + (inFrame ? 0 : 1));
}

void Keyboard::PressKeyOnFrame(KeyCode key, int frame) {
    auto& presses = Presses();
    const int now = CurrentFrame();
    std::erase_if(presses, [now](const auto& press) { return press.second < now; });
    presses.emplace_back(key, frame);
}

void Keyboard::Reset() { Presses().clear(); }

}  // namespace Tamsel::Engine
