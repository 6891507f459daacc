// A camera: draws what it sees into its target texture, or into the screen when it has none.
// Every enabled camera draws once a frame in the engine's render step (after LateUpdate and
// the camera blend), in order of `depth`; Render() draws one at once.
//
// The view looks down -z in the camera's own space: the world-to-camera matrix turns the
// camera's forward (+z in the left-handed world) into -z, as GL's projections expect.
#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/render/RenderTexture.h"

namespace Tamsel::Render {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Engine::Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};  // authored (sRGB); the sky's colour too
    int cullingMask = -1;                                 // every layer
    float depth = 0.0f;
    bool allowHDR = true;
    std::shared_ptr<RenderTexture> targetTexture;

    // Width over height of what it draws into.
    float aspect() const;
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    // Draws now; the number of draw calls it made (0 without a device or a target).
    int Render();
    int lastDrawCalls() const { return lastDrawCalls_; }

    // The first enabled camera whose object is tagged "MainCamera", or none.
    static std::shared_ptr<Camera> main();
    // The enabled cameras, by depth (ties in the order they were enabled).
    static std::vector<std::shared_ptr<Camera>> allCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int lastDrawCalls_ = 0;
};

}  // namespace Tamsel::Render
