// The engine's render step: every enabled camera draws once a frame, after LateUpdate and the
// camera blend. Installed into the running engine when the first camera is enabled there.
#pragma once

namespace Tamsel::Render {

class RenderLoop {
public:
    // Installs the render step into the current engine unless it has it.
    static void EnsureInstalled();
    // Draws every enabled camera now; the draw calls they made.
    static int RenderAllCameras();
    // The draw calls of the last render step.
    static int lastDrawCalls();
};

}  // namespace Tamsel::Render
