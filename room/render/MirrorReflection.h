// A planar mirror: each frame it renders the scene as seen in the plane of its surface (its
// object's up axis through its position) into a texture and hands that texture to the
// surface's materials as "_ReflectionTex". One reflection camera per mirror, whatever camera
// views it; a reflection being rendered stops every other mirror for that moment, so mirrors
// never render one another.
#pragma once

#include <map>
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace Tamsel {

class MirrorReflection : public Engine::Component {
public:
    ~MirrorReflection() override;

    static constexpr int kCameraKey = 100;

    bool m_OverrideCamSetting = false;
    Render::CameraClearFlags m_ClearFlags = Render::CameraClearFlags::SolidColor;
    glm::vec4 m_Background{0.5f, 0.5f, 0.5f, 1.0f};
    bool m_DisablePixelLights = false;
    int m_TextureSize = 256;
    float m_ClipPlaneOffset = 0.07f;
    int m_ReflectLayers = -1;
    std::map<int, std::shared_ptr<Render::Camera>> m_ReflectionCameras;
    std::shared_ptr<Render::RenderTexture> m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;
    static inline bool s_InsideRendering = false;
    std::shared_ptr<Render::Camera> mainCamera;

    void CreateMirrorObjects(const std::shared_ptr<Render::Camera>& currentCamera,
                             std::shared_ptr<Render::Camera>& reflectionCamera);
    void UpdateCameraModes(const std::shared_ptr<Render::Camera>& src, const std::shared_ptr<Render::Camera>& dest);
    static void CalculateReflectionMatrix(glm::mat4& reflectionMat, const glm::vec4& plane);
    glm::vec4 CameraSpacePlane(const Render::Camera& cam, const glm::vec3& pos, const glm::vec3& normal,
                               float sideSign) const;
    void ClearReflectionCameras();
    static float sgn(float a) { return a > 0.0f ? 1.0f : a < 0.0f ? -1.0f : 0.0f; }
    bool CheckShouldRenderCamera(const std::shared_ptr<Render::Camera>& target) const;

    // The frame's reflection render (after the animation step).
    void RenderReflection();

protected:
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override { RenderReflection(); }
};

}  // namespace Tamsel
