/*
 * Holds the screen's size and one render target of that size in process-wide state. A new size
 * only drops the target; the next call of target() makes one to fit, so code should ask for it
 * again after a resize instead of keeping the old pointer.
 */
#include "platform/render/Screen.h"

#include "platform/engine/Console.h"
#include "platform/render/RenderDevice.h"

namespace Tamsel::Render {
namespace {

struct ScreenState {
    int width = 720;
    int height = 1280;
    std::shared_ptr<RenderTexture> target;
};

ScreenState& State() {
    static ScreenState* state = new ScreenState;  // its target outlives the statics that release GL objects
    return *state;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }

void Screen::SetResolution(int width, int height) {
    auto& device = RenderDevice::Instance();
    // Before the device is ready 16384 serves as the limit; the target itself refuses a size past
    // the device's limit.
    const int limit = device.Ready() ? device.maxSize() : 16384;
    if (width < 1 || height < 1 || width > limit || height > limit) {
        Engine::Console::LogError("Screen: size " + std::to_string(width) + " x " + std::to_string(height) +
                                  " is outside 1 to " + std::to_string(limit) + "; the screen keeps " +
                                  std::to_string(State().width) + " x " + std::to_string(State().height));
        return;
    }
    auto& state = State();
    // Setting the same size again keeps the target and what is drawn in it.
    if (state.width == width && state.height == height) return;
    state.width = width;
    state.height = height;
    state.target.reset();
}

std::shared_ptr<RenderTexture> Screen::target() {
    auto& state = State();
    if (!state.target) {
        state.target = std::make_shared<RenderTexture>(state.width, state.height, 24);
        state.target->set_name("Screen");
    }
    return state.target;
}

}  // namespace Tamsel::Render
