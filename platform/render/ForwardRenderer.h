// Forward rendering of one camera into one target: every enabled renderer on an active
// object of a layer the camera sees, one draw per submesh with its material. Opaque queues
// (up to 2500) draw first, by queue and then front to back; the later queues draw by queue
// and then back to front; equal keys keep the order the renderers were found in (scene order,
// parents first), so a frame drawn twice gives the same pixels.
#pragma once

namespace Tamsel::Render {

class Camera;
class RenderTexture;

class ForwardRenderer {
public:
    // Clears and draws; the number of draw calls (0 when the target cannot be drawn into).
    static int Render(Camera& camera, RenderTexture& target);
};

}  // namespace Tamsel::Render
