// A camera: draws what it sees into its target texture, or into the screen when it has none.
// Every enabled camera draws once a frame in the engine's render step (after LateUpdate and
// the camera blend), in order of `depth`; Render() draws one at once.
//
// The view looks down -z in the camera's own space: the world-to-camera matrix is the
// object's world-to-local matrix with z negated, so the camera's forward (+z in the
// left-handed world) becomes -z, as GL's projections (clip z from -1 to 1) expect.
//
// Screen points are in pixels of what the camera draws into, from its bottom-left corner; a
// screen point's z is the distance in front of the camera along its forward axis.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ray.h"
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
    int cullingMask = -1;                                 // layers it draws: bit n for layer n; -1 every layer
    float depth = 0.0f;
    bool allowHDR = true;               // the camera may draw into a high-range target
    bool renderPostProcessing = false;  // the render pipeline's per-camera post-processing flag
    std::shared_ptr<RenderTexture> targetTexture;

    // Width over height: the one set, else that of what it draws into.
    float aspect() const;
    void set_aspect(float aspect);
    // Back to the aspect of what it draws into.
    void ResetAspect();
    // The size in pixels of what it draws into.
    int pixelWidth() const;
    int pixelHeight() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const;
    glm::mat4 projectionMatrix() const;

    // The ray from the camera through a screen point (pixels from the bottom-left), starting
    // on the near plane.
    Engine::Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
    // A world point's screen pixel (x, y) and its distance in front of the camera (z).
    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
    // The world point at screen pixel (x, y), z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    // Draws now; the number of draw calls it made (0 without a device or a target).
    int Render();
    int lastDrawCalls() const { return lastDrawCalls_; }

    // Set matrices replace the ones made from the transform and the lens until reset (a
    // mirror's reflected view, an oblique projection).
    void set_worldToCameraMatrix(const glm::mat4& matrix) { worldToCameraOverride_ = matrix; }
    void ResetWorldToCameraMatrix() { worldToCameraOverride_.reset(); }
    void set_projectionMatrix(const glm::mat4& matrix) { projectionOverride_ = matrix; }
    void ResetProjectionMatrix() { projectionOverride_.reset(); }
    // The projection with its near plane replaced by `clipPlane` (camera space, the visible
    // side positive), so that nothing on the other side is drawn.
    glm::mat4 CalculateObliqueMatrix(const glm::vec4& clipPlane) const;

    // The first enabled camera whose object is tagged "MainCamera", or none.
    static std::shared_ptr<Camera> main();
    // The enabled cameras, by depth (ties in the order they were enabled).
    static std::vector<std::shared_ptr<Camera>> allCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int lastDrawCalls_ = 0;
    std::optional<float> aspect_;
    std::optional<glm::mat4> worldToCameraOverride_;
    std::optional<glm::mat4> projectionOverride_;
};

}  // namespace Tamsel::Render
